// Single-field writes on a crew member's two rows, moving a crew, removing a
// character with everything that hangs on him, and the static level rows.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"

// Writes single facts about a crew member straight into his Character or GameCharacter row, found
// by id. Health, spirit and pay turn run through prepared statements held on the CCGGameDb, while
// the other fields are formatted into SQL text at each call. The writers return nothing, so a
// caller cannot tell from them whether the id had a row. Models already in memory are not
// refreshed. Removal groups its statements under one savepoint, and the level lookup at the end
// only reads.
void gamedb::updateCharacterHealth(CCGGameDb& db, int id, int health)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::preparedChange(db.stmtUpdateCharacterHealth, health, id);
}

void gamedb::updateCharacterSpirit(CCGGameDb& db, int id, int spirit)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::preparedChange(db.stmtUpdateCharacterSpirit, spirit, id);
}

// Takes both values from the model, so a caller must have set both: a health change alone also
// writes back whatever spirit the model holds.
void gamedb::updateCharacterHealthSpirit(CCGGameDb& db, KVEGameCharacterModel* model)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::preparedChange(db.stmtUpdateCharacterHealthSpirit, model->getHealth(), model->getSpirit(),
                           model->getGameCharacterId());
}

void gamedb::updateCharacterPayTurn(CCGGameDb& db, int id, int payTurn)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::preparedChange(db.stmtUpdateCharacterPayTurn, payTurn, id);
}

// Status and level are columns of Character; pay rate, the starred mark, crew type, ship and home
// zone are columns of GameCharacter. The same id finds either row.
void gamedb::updateCharacterStatus(CCGGameDb& db, int id, int status)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE Character SET status = %d WHERE _id  = %d;", status, id);
}

void gamedb::updateCharacterLevel(CCGGameDb& db, int id, int level)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE Character SET level = %d WHERE _id  = %d;", level, id);
}

void gamedb::updateCharacterPayRate(CCGGameDb& db, int id, int payRate)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameCharacter SET payRate = %d WHERE _id  = %d;", payRate, id);
}

void gamedb::updateCharacterStarred(CCGGameDb& db, int id, int isStarred)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameCharacter SET isStarred = %d WHERE _id  = %d;", isStarred, id);
}

void gamedb::updateCharacterCrewType(CCGGameDb& db, int id, int crewTypeId)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameCharacter SET crewTypeId = %d WHERE _id  = %d;", crewTypeId, id);
}

// Ship and turn change in one statement, so no row is left with the new ship and the old turn.
void gamedb::updateCharacterGameShip(CCGGameDb& db, int id, int gameShipId, int createdTurn)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameCharacter SET gameShipId = %d, createdTurn = %d WHERE _id  = %d;",
                      gameShipId, createdTurn, id);
}

void gamedb::updateGameCharacterHomeZone(CCGGameDb& db, int id, int homeMapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameCharacter SET homeMapZoneId=%d WHERE gameCharacterId=%d;", homeMapZoneId,
                      id);
}

// Matches on the ship alone and leaves createdTurn as it was, unlike updateCharacterGameShip. Crew
// moved from ship 3 to ship 5 mix with those already there, so calling it again from 5 to 3 would
// bring both groups back.
void gamedb::updateAllShipCrew(CCGGameDb& db, int currentShipId, int newShipId)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameCharacter SET gameShipId = %d WHERE gameShipId  = %d;", newShipId,
                      currentShipId);
}

void gamedb::deleteGameCharacterTalents(CCGGameDb& db, int id)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "DELETE FROM GameTalent WHERE gameCharacterId = %d;", id);
}

void gamedb::deleteGameCharacterJobs(CCGGameDb& db, int id)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "DELETE FROM GameJob WHERE gameCharacterId = %d;", id);
}

void gamedb::deleteGameCharacter(CCGGameDb& db, int id)
{
    CCG_COUNT_CALL_ON(db);
    CppSQLite3DB& connection = *db.getDb();
    // The rows are spread over many tables, and stopping halfway would leave traits, jobs or gear
    // pointing at a character who no longer exists. The savepoint makes the statements stand or
    // fall together.
    gamedb::runUnderSavepoint(connection, "deleteGameCharacter", [&connection, id] {
        gamedb::runChange(connection, "DELETE FROM GameCharacter WHERE gameCharacterId = %d;", id);
        gamedb::runChange(connection, "DELETE FROM Character WHERE _id = %d;", id);
        gamedb::runChange(connection, "DELETE FROM GameCharacterTrait WHERE gameCharacterId = %d;", id);
        gamedb::runChange(connection, "DELETE FROM CharacterEffect WHERE gameCharacterId = %d;", id);
        gamedb::runChange(connection, "DELETE FROM GameJob WHERE gameCharacterId = %d;", id);
        gamedb::runChange(connection, "DELETE FROM GameTalent WHERE gameCharacterId = %d;", id);
        // The craft outlives its pilot, so its row is kept and only the link is set to 0, the
        // value for no pilot.
        gamedb::runChange(connection, "UPDATE GameSmallCraft SET gameCharacterId = 0 WHERE gameCharacterId = %d;", id);
        // A fighter slot or a carried piece of a removed character would be
        // found again by every later read of the fight or the stores. The
        // stores' own pieces (gameCharacterId 0) are never touched.
        if (id > 0) {
            // With id 12 the five deletes below run as well; with id 0 they are skipped, because
            // gameCharacterId = 0 would match the whole stores.
            gamedb::runChange(connection, "DELETE FROM GameCombatCharacter WHERE gameCharacterId = %d;", id);
            gamedb::runChange(connection, "DELETE FROM GameWeapon WHERE gameCharacterId = %d;", id);
            gamedb::runChange(connection, "DELETE FROM GameArmor WHERE gameCharacterId = %d;", id);
            gamedb::runChange(connection, "DELETE FROM GameGear WHERE gameCharacterId = %d;", id);
            gamedb::runChange(connection, "DELETE FROM GameItem WHERE gameCharacterId = %d;", id);
        }
    });
}

// Level and levelType are both plain ints, so swapped arguments still compile and look up a
// different row: level 3 of type 1 is not level 1 of type 3.
KVECharacterLevelModel* gamedb::readCharacterLevel(CCGGameDb& db, int level, int levelType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedOne<KVECharacterLevelModel>(
        db.stmtReadCharacterLevel,
        [](const CppSQLite3Query& row, KVECharacterLevelModel* m) { KVE_CHARACTER_LEVEL_COLUMNS(GAMEDB_FILL_INT) },
        level, levelType);
}
