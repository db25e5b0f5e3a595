// Single-field writes on a crew member's two rows, moving a crew, removing a
// character with everything that hangs on him, and the static level rows.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"

void CCGGameDb::updateCharacterHealth(int id, int health)
{
    CCG_COUNT_CALL();
    gamedb::preparedChange(stmtUpdateCharacterHealth, health, id);
}

void CCGGameDb::updateCharacterSpirit(int id, int spirit)
{
    CCG_COUNT_CALL();
    gamedb::preparedChange(stmtUpdateCharacterSpirit, spirit, id);
}

void CCGGameDb::updateCharacterHealthSpirit(KVEGameCharacterModel* model)
{
    CCG_COUNT_CALL();
    gamedb::preparedChange(stmtUpdateCharacterHealthSpirit, model->getHealth(), model->getSpirit(),
                           model->getGameCharacterId());
}

void CCGGameDb::updateCharacterPayTurn(int id, int payTurn)
{
    CCG_COUNT_CALL();
    gamedb::preparedChange(stmtUpdateCharacterPayTurn, payTurn, id);
}

void CCGGameDb::updateCharacterStatus(int id, int status)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "UPDATE Character SET status = %d WHERE _id  = %d;", status, id);
}

void CCGGameDb::updateCharacterLevel(int id, int level)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "UPDATE Character SET level = %d WHERE _id  = %d;", level, id);
}

void CCGGameDb::updateCharacterPayRate(int id, int payRate)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "UPDATE GameCharacter SET payRate = %d WHERE _id  = %d;", payRate, id);
}

void CCGGameDb::updateCharacterStarred(int id, int isStarred)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "UPDATE GameCharacter SET isStarred = %d WHERE _id  = %d;", isStarred, id);
}

void CCGGameDb::updateCharacterCrewType(int id, int crewTypeId)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "UPDATE GameCharacter SET crewTypeId = %d WHERE _id  = %d;", crewTypeId, id);
}

void CCGGameDb::updateCharacterGameShip(int id, int gameShipId, int createdTurn)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "UPDATE GameCharacter SET gameShipId = %d, createdTurn = %d WHERE _id  = %d;",
                      gameShipId, createdTurn, id);
}

void CCGGameDb::updateGameCharacterHomeZone(int id, int homeMapZoneId)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "UPDATE GameCharacter SET homeMapZoneId=%d WHERE gameCharacterId=%d;", homeMapZoneId,
                      id);
}

void CCGGameDb::updateAllShipCrew(int currentShipId, int newShipId)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "UPDATE GameCharacter SET gameShipId = %d WHERE gameShipId  = %d;", newShipId,
                      currentShipId);
}

void CCGGameDb::deleteGameCharacterTalents(int id)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "DELETE FROM GameTalent WHERE gameCharacterId = %d;", id);
}

void CCGGameDb::deleteGameCharacterJobs(int id)
{
    CCG_COUNT_CALL();
    gamedb::runChange(*m_db, "DELETE FROM GameJob WHERE gameCharacterId = %d;", id);
}

void CCGGameDb::deleteGameCharacter(int id)
{
    CCG_COUNT_CALL();
    CppSQLite3DB& db = *m_db;
    gamedb::runUnderSavepoint(db, "deleteGameCharacter", [&db, id] {
        gamedb::runChange(db, "DELETE FROM GameCharacter WHERE gameCharacterId = %d;", id);
        gamedb::runChange(db, "DELETE FROM Character WHERE _id = %d;", id);
        gamedb::runChange(db, "DELETE FROM GameCharacterTrait WHERE gameCharacterId = %d;", id);
        gamedb::runChange(db, "DELETE FROM CharacterEffect WHERE gameCharacterId = %d;", id);
        gamedb::runChange(db, "DELETE FROM GameJob WHERE gameCharacterId = %d;", id);
        gamedb::runChange(db, "DELETE FROM GameTalent WHERE gameCharacterId = %d;", id);
        gamedb::runChange(db, "UPDATE GameSmallCraft SET gameCharacterId = 0 WHERE gameCharacterId = %d;", id);
        // A fighter slot or a carried piece of a removed character would be
        // found again by every later read of the fight or the stores. The
        // stores' own pieces (gameCharacterId 0) are never touched.
        if (id > 0) {
            gamedb::runChange(db, "DELETE FROM GameCombatCharacter WHERE gameCharacterId = %d;", id);
            gamedb::runChange(db, "DELETE FROM GameWeapon WHERE gameCharacterId = %d;", id);
            gamedb::runChange(db, "DELETE FROM GameArmor WHERE gameCharacterId = %d;", id);
            gamedb::runChange(db, "DELETE FROM GameGear WHERE gameCharacterId = %d;", id);
            gamedb::runChange(db, "DELETE FROM GameItem WHERE gameCharacterId = %d;", id);
        }
    });
}

KVECharacterLevelModel* CCGGameDb::readCharacterLevel(int level, int levelType)
{
    CCG_COUNT_CALL();
    return gamedb::preparedOne<KVECharacterLevelModel>(
        stmtReadCharacterLevel,
        [](const CppSQLite3Query& row, KVECharacterLevelModel* m) { KVE_CHARACTER_LEVEL_COLUMNS(GAMEDB_FILL_INT) },
        level, levelType);
}
