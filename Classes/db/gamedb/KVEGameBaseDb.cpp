/*
 * Reads and writes the save tables for story blocks, the game record, crew-combat characters, and
 * game and quest states. Work takes one of two routes: SQL formatted into a local buffer and run
 * at once, or one of six statements compiled by prepareStatements and bound anew for each call.
 * Reads pass their rows through a fill function into models. Inserts return the new row's _id,
 * while updates and deletes return the number of rows changed. The operations check the connection
 * first, since both routes depend on it.
 */
#include "db/gamedb/KVEGameBaseDb.h"

#include "db/gamedb/GameDataRows.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/crew/KVECharacterModel.h"
#include "models/story/KVEGameBlockModel.h"
#include "models/profile/KVEGameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEQuestStateModel.h"

using gamedb::readInt;
using gamedb::readReal;
using gamedb::readText;

namespace {

void fillGameBlock(const CppSQLite3Query& row, KVEGameBlockModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setRegionId(readInt(row, "regionId"));
    m->setBlockId(readInt(row, "blockId"));
    m->setTurn(readInt(row, "turn"));
}

// The fifteen columns the crew-combat readers know; facingDir is left alone.
void fillCharacter(const CppSQLite3Query& row, KVECharacterModel* m)
{
    // The shared column reader starts after _id, so the id is set here. updateCharacter finds its
    // row by this id.
    m->setId(readInt(row, "_id"));
    gamedb::readCharacterCombatColumns(row, m);
}

}  // namespace

KVEGameBaseDb::KVEGameBaseDb() = default;

// The statements finalize themselves; the connection closes with the base.
KVEGameBaseDb::~KVEGameBaseDb() = default;

// SQLite's plain close call refuses a connection that still has prepared statements, hence the
// order. A statement added to prepareStatements needs its finalize here as well.
void KVEGameBaseDb::closeDatabase()
{
    stmtUpdateGameData.finalize();
    stmtUpdateGameDataSettings.finalize();
    stmtReadGameState.finalize();
    stmtReadQuestState.finalize();
    stmtInsertCharacter.finalize();
    stmtUpdateCharacter.finalize();
    KVEBaseDb::closeDatabase();
}

// SQLite resolves table and column names while compiling, so the tables must already exist. The ?
// marks are numbered from 1, left to right, and the bind calls rely on those numbers: reordering
// columns here means renumbering there.
void KVEGameBaseDb::prepareStatements()
{
    stmtUpdateGameData = m_db->compileStatement(
        "UPDATE GameData SET regionId = ?, tileX = ?, tileY = ?, money = ?, currentCharacterId = ?, turn = ?, "
        "restoreRegionId = ?,restoreTileX = ?,restoreTileY = ?;");
    stmtUpdateGameDataSettings = m_db->compileStatement(
        "UPDATE GameData SET difficult = ?, goldScale = ?, xpScale = ?, lvlScale = ?, lvlOffset = ?;");
    // Only the listed columns reach the fill function, unlike the SELECT * reads; a further field
    // needs its column added here.
    stmtReadGameState = m_db->compileStatement("SELECT _id, stateStatus FROM GameState WHERE stateType = ?;");
    stmtReadQuestState = m_db->compileStatement("SELECT _id, stateType FROM QuestState WHERE stateType = ?;");
    stmtInsertCharacter = m_db->compileStatement(
        "INSERT INTO Character (characterId,health,spirit,experience,armorId,weapon1Id,weapon2Id,move1Id,move2Id,"
        "move3Id,level,status, tileX, tileY) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?);");
    stmtUpdateCharacter = m_db->compileStatement(
        "UPDATE Character SET health = ?,spirit = ?,experience = ?,armorId = ?,weapon1Id = ?,weapon2Id = ?,"
        "move1Id = ?,move2Id = ?,move3Id = ?,level = ?,status = ?, tileX = ?, tileY = ? WHERE _id = ?;");
}

// The autocommit flag itself is not wanted; the call is made for the open check that comes with
// it.
void KVEGameBaseDb::requireOpen() const { (void)m_db->isAutoCommit(); }

int KVEGameBaseDb::runDML(const char* sql) { return m_db->execDML(sql); }

// SQLite keeps this value per connection and replaces it with each successful insert, so it has to
// be read right after the insert it belongs to. Row ids are 64-bit in SQLite and are narrowed to
// int here.
int KVEGameBaseDb::lastInsertId() const { return static_cast<int>(m_db->lastRowId()); }

// Story blocks already run

sg::SGArray* KVEGameBaseDb::readGameBlocks()
{
    requireOpen();
    return gamedb::readList<KVEGameBlockModel>(m_db->execQuery("SELECT * FROM GameBlock;"), fillGameBlock);
}

KVEGameBlockModel* KVEGameBaseDb::readGameBlock(int id)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM GameBlock WHERE _id = %d;", id);
    // The lambda may hold sql by reference because readOne runs it before returning, while the
    // buffer is still alive.
    return gamedb::readOne<KVEGameBlockModel>([&] { return m_db->execQuery(sql); }, fillGameBlock);
}

// Returns the row's _id, not the blockId. If block 40 is stored as row 7, readGameBlock(7) finds
// it and deleteGameBlock(40) removes it.
int KVEGameBaseDb::insertGameBlock(int blockId, int regionId, int turn)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("INSERT INTO GameBlock (blockId, regionId, turn) VALUES(%d, %d, %d);", blockId, regionId, turn));
    return lastInsertId();
}

// Removes every row of the block, so the result can exceed 1; it is 0 when the block was not
// stored.
int KVEGameBaseDb::deleteGameBlock(int blockId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format("DELETE FROM GameBlock WHERE blockId = %d;", blockId));
}

// Game record

KVEGameDataModel* KVEGameBaseDb::readGameData(int id)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM GameData WHERE _id = %d;", id);
    return gamedb::readOne<KVEGameDataModel>([&] { return m_db->execQuery(sql); }, gamedb::fillGameDataModel);
}

// The difficulty and scale settings are left as they are, and neither update touches gameTitle or
// characterId, which are written by insertGameData alone.
int KVEGameBaseDb::updateGameData(KVEGameDataModel* model)
{
    requireOpen();
    CppSQLite3Statement& s = stmtUpdateGameData;
    s.bind(1, model->getRegionId());
    s.bind(2, model->getTileX());
    s.bind(3, model->getTileY());
    s.bind(4, model->getMoney());
    s.bind(5, model->getCurrentCharacterId());
    s.bind(6, model->getTurn());
    s.bind(7, model->getRestoreRegionId());
    s.bind(8, model->getRestoreTileX());
    s.bind(9, model->getRestoreTileY());
    KVEStatementScope scope(s);
    return s.execDML();
}

int KVEGameBaseDb::updateGameDataSettings(KVEGameDataModel* model)
{
    requireOpen();
    CppSQLite3Statement& s = stmtUpdateGameDataSettings;
    s.bind(1, model->getDifficult());
    s.bind(2, model->getGoldScale());
    s.bind(3, model->getXpScale());
    s.bind(4, model->getLvlScale());
    s.bind(5, model->getLvlOffset());
    KVEStatementScope scope(s);
    return s.execDML();
}

int KVEGameBaseDb::insertGameData(KVEGameDataModel* model)
{
    requireOpen();
    CppSQLite3Buffer sql;
    // The conversions must match the sixteen arguments in order and type. %Q adds the quotes and
    // doubles inner ones, so O'Hara becomes 'O''Hara'. %f writes six decimals: a scale of
    // 0.1234567 is stored as 0.123457, whereas updateGameDataSettings binds the number itself.
    runDML(sql.format(
        "INSERT INTO GameData (regionId,tileX,tileY,money,difficult,gameTitle,characterId,currentCharacterId,turn,"
        "goldScale,xpScale,lvlScale,lvlOffset,restoreRegionId,restoreTileX,restoreTileY  ) VALUES "
        "(%d,%d,%d,%d,%d,%Q,%d,%d,%d,%f,%f,%f,%d,%d,%d,%d);",
        model->getRegionId(), model->getTileX(), model->getTileY(), model->getMoney(), model->getDifficult(),
        model->getGameTitle().c_str(), model->getCharacterId(), model->getCurrentCharacterId(), model->getTurn(),
        model->getGoldScale(), model->getXpScale(), model->getLvlScale(), model->getLvlOffset(),
        model->getRestoreRegionId(), model->getRestoreTileX(), model->getRestoreTileY()));
    return lastInsertId();
}

// Crew-combat characters

sg::SGArray* KVEGameBaseDb::readCharacters()
{
    requireOpen();
    return gamedb::readList<KVECharacterModel>(m_db->execQuery("SELECT * FROM Character;"), fillCharacter);
}

KVECharacterModel* KVEGameBaseDb::readCharacter(int id)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM Character WHERE _id = %d;", id);
    return gamedb::readOne<KVECharacterModel>([&] { return m_db->execQuery(sql); }, fillCharacter);
}

namespace {

// The thirteen values the insert and the update share, bound from the given index on.
void bindCharacterValues(CppSQLite3Statement& s, int first, KVECharacterModel* m)
{
    // The order follows the column lists of both statements, from health to tileY. The insert
    // starts at 2, after characterId, and fills 2 to 14; the update starts at 1 and fills 1 to 13,
    // leaving 14 for the _id.
    const int values[] = {m->getHealth(),  m->getSpirit(),  m->getExperience(), m->getArmorId(), m->getWeapon1Id(),
                          m->getWeapon2Id(), m->getMove1Id(), m->getMove2Id(),  m->getMove3Id(), m->getLevel(),
                          m->getStatus(),  m->getTileX(),   m->getTileY()};
    for (int value : values) {
        s.bind(first++, value);
    }
}

}  // namespace

int KVEGameBaseDb::insertCharacter(KVECharacterModel* model)
{
    requireOpen();
    CppSQLite3Statement& s = stmtInsertCharacter;
    s.bind(1, model->getCharacterId());
    bindCharacterValues(s, 2, model);
    KVEStatementScope scope(s);
    s.execDML();
    // The new _id is only returned; the model keeps the id it came with.
    return lastInsertId();
}

int KVEGameBaseDb::updateCharacter(KVECharacterModel* model)
{
    requireOpen();
    CppSQLite3Statement& s = stmtUpdateCharacter;
    bindCharacterValues(s, 1, model);
    // characterId is not among the updated columns. An _id without a row changes nothing and gives
    // 0.
    s.bind(14, model->getId());
    KVEStatementScope scope(s);
    return s.execDML();
}

// Story and quest states

KVEGameStateModel* KVEGameBaseDb::readGameState(int stateType)
{
    requireOpen();
    CppSQLite3Statement& s = stmtReadGameState;
    s.bind(1, stateType);
    KVEStatementScope scope(s);
    // The model is filled before the scope ends, while the statement still stands on its row.
    return gamedb::readOne<KVEGameStateModel>([&] { return s.execQuery(); }, gamedb::fillGameState);
}

// Adds a row without looking for an earlier one of the type; keepGameState deletes first for that
// reason.
int KVEGameBaseDb::insertGameState(int stateType, int stateStatus)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("INSERT INTO GameState (stateType, stateStatus) VALUES(%d, %d);", stateType, stateStatus));
    return lastInsertId();
}

int KVEGameBaseDb::deleteGameState(int stateType)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format("DELETE FROM GameState WHERE stateType = %d;", stateType));
}

void KVEGameBaseDb::keepGameState(int stateType, std::optional<int> stateStatus)
{
    requireOpen();
    // If the insert throws, release is not reached and the delete does not stand on its own. A
    // savepoint, unlike BEGIN, can also nest inside a transaction that is already open.
    KVESavepoint step(*m_db, "keep_game_state");
    deleteGameState(stateType);
    // Tests for presence, not for a nonzero value: status 0 is stored as a row, and only an empty
    // optional leaves the type without one.
    if (stateStatus.has_value()) {
        insertGameState(stateType, *stateStatus);
    }
    step.release();
}

KVEQuestStateModel* KVEGameBaseDb::readQuestState(int stateType)
{
    requireOpen();
    CppSQLite3Statement& s = stmtReadQuestState;
    s.bind(1, stateType);
    KVEStatementScope scope(s);
    return gamedb::readOne<KVEQuestStateModel>([&] { return s.execQuery(); }, gamedb::fillQuestState);
}

// The row carries no status: its presence is the state. readQuestState shows absence by a model
// whose _id is -1.
int KVEGameBaseDb::insertQuestState(int stateType)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("INSERT INTO QuestState (stateType) VALUES(%d);", stateType));
    return lastInsertId();
}

int KVEGameBaseDb::deleteQuestState(int stateType)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format("DELETE FROM QuestState WHERE stateType = %d;", stateType));
}
