// Story blocks scheduled for later: in a zone, on a planet, in a region or
// with a contact, each due from its turn on (-1: at once).
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"

using gamedb::readInt;

namespace {

// The zone, planet and contact tables also hold text columns, so their lists take a second macro
// for those. As in the other fillers, the macros depend on the names row and m.
void fillBlockZone(const CppSQLite3Query& row, KVEGameBlockZoneModel* m)
{
    KVE_GAME_BLOCK_ZONE_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

void fillBlockPlanet(const CppSQLite3Query& row, KVEGameBlockPlanetModel* m)
{
    KVE_GAME_BLOCK_PLANET_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

void fillBlockContact(const CppSQLite3Query& row, KVEGameBlockContactModel* m)
{
    KVE_GAME_BLOCK_CONTACT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// Region blocks have no column macro here, so a column added to GameBlock must be added by hand.
void fillBlockRegion(const CppSQLite3Query& row, KVEGameBlockModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setRegionId(readInt(row, "regionId"));
    m->setBlockId(readInt(row, "blockId"));
    m->setTurn(readInt(row, "turn"));
}

}  // namespace

// Rows due at the same turn come in the order they were scheduled.
sg::SGArray* gamedb::readGameBlocksZone(CCGGameDb& db, int zoneId, int currentTurn)
{
    CCG_COUNT_CALL_ON(db);
    // Any negative mapZoneId means every zone. For zone 12 at turn 30 this picks rows of zone 12
    // and of negative zones with turn 30 or earlier, while turn 31 waits. Rows at -1 sort first.
    // Reading removes nothing, so a due block comes back on each call until it is deleted.
    return gamedb::queryList<KVEGameBlockZoneModel>(
        *db.getDb(), fillBlockZone,
        "SELECT * FROM GameBlockZone WHERE (mapZoneId = %d or mapZoneId < 0) AND (turn <= %d or turn = -1) "
        "ORDER BY turn, _id;",
        zoneId, currentTurn);
}

// Ignores both zone and turn, so it also finds a block that is scheduled but not yet due.
KVEGameBlockZoneModel* gamedb::readGameBlockZoneByBlockId(CCGGameDb& db, int blockId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameBlockZoneModel>(*db.getDb(), fillBlockZone,
                                                   "SELECT * FROM GameBlockZone WHERE blockId = %d LIMIT 1;", blockId);
}

// Does not look for an existing row, so a block can be scheduled in several zones;
// delayGameBlockZone and deleteGameBlockAll then act on all of its rows.
int gamedb::insertGameBlockZone(CCGGameDb& db, KVEGameBlockZoneModel* block)
{
    return gamedb::runInsert(*db.getDb(), "INSERT INTO GameBlockZone (mapZoneId,blockId,turn  ) VALUES (%d,%d,%d);",
                             block->getMapZoneId(), block->getBlockId(), block->getTurn());
}

// Every row moves by the turns from its own turn, as the quest states beside
// it do: a row due at once (-1) becomes due at turns - 1.
void gamedb::delayGameBlockZone(CCGGameDb& db, int blockId, int turns)
{
    gamedb::runChange(*db.getDb(), "UPDATE GameBlockZone set turn = turn + %d where blockId = %d", turns, blockId);
}

KVEGameBlockPlanetModel* gamedb::readGameBlockPlanet(CCGGameDb& db, int planetId, int currentTurn)
{
    CCG_COUNT_CALL_ON(db);
    // Gives one block at a time. Only -1 stands for every planet, unlike the zones, where any
    // negative number does. With several rows due, the missing ORDER BY leaves open which one is
    // returned.
    return gamedb::queryOne<KVEGameBlockPlanetModel>(
        *db.getDb(), fillBlockPlanet,
        "SELECT * FROM GameBlockPlanet WHERE (mapPlanetId = %d or mapPlanetId = -1) AND (turn <= %d or turn = -1) "
        "LIMIT 1;",
        planetId, currentTurn);
}

int gamedb::insertGameBlockPlanet(CCGGameDb& db, KVEGameBlockPlanetModel* block)
{
    return gamedb::runInsert(*db.getDb(), "INSERT INTO GameBlockPlanet (mapPlanetId,blockId,turn  ) VALUES (%d,%d,%d);",
                             block->getMapPlanetId(), block->getBlockId(), block->getTurn());
}

sg::SGArray* gamedb::readGameBlocks(CCGGameDb& db, int regionId, int currentTurn)
{
    CCG_COUNT_CALL_ON(db);
    // No separate test for -1 is needed: a turn of -1 already passes turn <= currentTurn for any
    // current turn from 0 up, and it sorts ahead of the dated rows.
    return gamedb::queryList<KVEGameBlockModel>(
        *db.getDb(), fillBlockRegion,
        "SELECT * FROM GameBlock WHERE (regionId = -1 OR regionId = %d) AND turn <= %d ORDER BY turn ASC, _id ASC;",
        regionId, currentTurn);
}

// There is no row for every contact as there is for zones and planets; the contact id must match
// exactly.
KVEGameBlockContactModel* gamedb::readGameBlockContact(CCGGameDb& db, int contactId, int currentTurn)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameBlockContactModel>(
        *db.getDb(), fillBlockContact,
        "SELECT * FROM GameBlockContact WHERE gameContactId = %d AND turn <= %d LIMIT 1;", contactId, currentTurn);
}

int gamedb::insertGameBlockContact(CCGGameDb& db, KVEGameBlockContactModel* block)
{
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameBlockContact (gameContactId, blockId, turn) VALUES (%d, %d, %d);",
                             block->getGameContactId(), block->getBlockId(), block->getTurn());
}

// All four tables or none.
int gamedb::deleteGameBlockAll(CCGGameDb& db, int blockId)
{
    CCG_COUNT_CALL_ON(db);
    // The lambda's sum becomes the result: two zone rows and one contact row give 3. GameBlockDue
    // is not among the tables, so a block already moved there stays until deleteGameBlockDue.
    return gamedb::runUnderSavepoint(*db.getDb(), "deleteGameBlockAll", [&] {
        int removed = gamedb::runChange(*db.getDb(), "DELETE FROM GameBlockZone WHERE blockId = %d;", blockId);
        removed += gamedb::runChange(*db.getDb(), "DELETE FROM GameBlockContact WHERE blockId = %d;", blockId);
        removed += gamedb::runChange(*db.getDb(), "DELETE FROM GameBlockPlanet WHERE blockId = %d;", blockId);
        removed += gamedb::runChange(*db.getDb(), "DELETE FROM GameBlock WHERE blockId = %d;", blockId);
        return removed;
    });
}

// The returned _id is the dueId that insertGameBlockDueOptions and insertGameBlockDueMembers need,
// so this insert comes first. Flags are stored as 0 or 1, and dueRowOf reads any other number than
// 0 as true.
int gamedb::insertGameBlockDue(CCGGameDb& db, const DueBlock& due)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameBlockDue (blockId, contactId, missionId, factionId, queued, offered, "
                             "relaunch, courtEventId, mapStory) VALUES (%d, %d, %d, %d, %d, %d, %d, %d, %d);",
                             due.blockId, due.contactId, due.missionId, due.factionId, due.queued ? 1 : 0,
                             due.offered ? 1 : 0, due.relaunch ? 1 : 0, due.courtEventId, due.mapStory ? 1 : 0);
}

// Rows are inserted in the order of the vector, and readGameBlockDueOptions sorts by _id to give
// that order back. An empty vector writes nothing.
void gamedb::insertGameBlockDueOptions(CCGGameDb& db, int dueId, const std::vector<int>& blockIds)
{
    CCG_COUNT_CALL_ON(db);
    for (int blockId : blockIds) {
        gamedb::runInsert(*db.getDb(), "INSERT INTO GameBlockDueOption (gameBlockDueId, blockId) VALUES (%d, %d);",
                          dueId, blockId);
    }
}

std::vector<int> gamedb::readGameBlockDueOptions(CCGGameDb& db, int dueId)
{
    CCG_COUNT_CALL_ON(db);
    // Must come before getDb() is dereferenced, since this query is run directly on the database
    // object.
    db.requireOpen();
    CppSQLite3Buffer text;
    CppSQLite3Query row = db.getDb()->execQuery(
        text.format("SELECT blockId FROM GameBlockDueOption WHERE gameBlockDueId = %d ORDER BY _id;", dueId));
    std::vector<int> options;
    for (; !row.eof(); row.nextRow()) {
        options.push_back(row.getIntField(0, 0));
    }
    return options;
}

// Members share the GameBlockDueOption table with plain options, so readGameBlockDueOptions for
// the same dueId returns their block ids too.
void gamedb::insertGameBlockDueMembers(CCGGameDb& db, int dueId, const std::vector<DueCourtMember>& members)
{
    CCG_COUNT_CALL_ON(db);
    for (const DueCourtMember& member : members) {
        // %Q is SQLite's own format: it adds the quotes and doubles any apostrophe inside, so
        // O'Hara is written as 'O''Hara'. With %s such a name would break the statement.
        gamedb::runInsert(*db.getDb(),
                          "INSERT INTO GameBlockDueOption (gameBlockDueId, blockId, memberName, memberPortrait) "
                          "VALUES (%d, %d, %Q, %Q);",
                          dueId, member.blockId, member.name.c_str(), member.portrait.c_str());
    }
}

std::vector<gamedb::DueCourtMember> gamedb::readGameBlockDueMembers(CCGGameDb& db, int dueId)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    CppSQLite3Buffer text;
    CppSQLite3Query row = db.getDb()->execQuery(text.format(
        "SELECT blockId, memberName, memberPortrait FROM GameBlockDueOption WHERE gameBlockDueId = %d ORDER BY _id;",
        dueId));
    std::vector<DueCourtMember> members;
    for (; !row.eof(); row.nextRow()) {
        // The values are placed by position, so the SELECT must keep the order block id, name,
        // portrait. A NULL name or portrait reads as an empty string.
        members.push_back({row.getIntField(0, 0), row.getStringField(1, ""), row.getStringField(2, "")});
    }
    return members;
}

namespace {

gamedb::DueBlock dueRowOf(CppSQLite3Query& row)
{
    // Both the column numbers and the fields of DueBlock go by position: the SELECT in dueRows,
    // this list and the struct must change together. A NULL _id or factionId becomes -1, other
    // NULL numbers become 0 and NULL flags false.
    return gamedb::DueBlock{row.getIntField(0, -1),     row.getIntField(1, 0),      row.getIntField(2, 0),
                            row.getIntField(3, 0),      row.getIntField(4, -1),     row.getIntField(5, 0) != 0,
                            row.getIntField(6, 0) != 0, row.getIntField(7, 0) != 0, row.getIntField(8, 0),
                            row.getIntField(9, 0) != 0};
}

// The rows the query's format picks with its one number, oldest first.
std::vector<gamedb::DueBlock> dueRows(CCGGameDb& db, const char* where, int value, int limit)
{
    db.requireOpen();
    // The condition becomes part of the format string, so it must hold exactly one %d, which takes
    // value; the %d after LIMIT takes limit. A condition with none or two would shift the numbers
    // into the wrong places.
    const std::string format = std::string("SELECT _id, blockId, contactId, missionId, factionId, queued, offered, "
                                           "relaunch, courtEventId, mapStory FROM GameBlockDue WHERE ") +
                               where + " ORDER BY _id LIMIT %d;";
    CppSQLite3Buffer text;
    CppSQLite3Query row = db.getDb()->execQuery(text.format(format.c_str(), value, limit));
    std::vector<gamedb::DueBlock> rows;
    for (; !row.eof(); row.nextRow()) {
        rows.push_back(dueRowOf(row));
    }
    return rows;
}

// Asks for a single row, so the result is the one with the lowest _id, or nullopt when none
// matches.
std::optional<gamedb::DueBlock> firstDueRow(CCGGameDb& db, const char* where, int value)
{
    std::vector<gamedb::DueBlock> rows = dueRows(db, where, value, 1);
    return rows.empty() ? std::nullopt : std::optional<gamedb::DueBlock>(rows.front());
}

}  // namespace

std::optional<gamedb::DueBlock> gamedb::readFirstGameBlockDue(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // Rows already marked queued are not skipped: the same row is returned until
    // deleteGameBlockDue removes it, and callers tell the two cases apart by the queued flag.
    return firstDueRow(db, "mapStory = %d", 0);
}

std::vector<gamedb::DueBlock> gamedb::readMapStoriesDue(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // The 1 selects map stories, and the -1 is the limit, which SQLite takes as no limit.
    return dueRows(db, "mapStory = %d", 1, -1);
}

std::optional<gamedb::DueBlock> gamedb::readGameBlockDue(CCGGameDb& db, int dueId)
{
    CCG_COUNT_CALL_ON(db);
    // An id of 0 or below gives nullopt without running a query.
    return dueId > 0 ? firstDueRow(db, "_id = %d", dueId) : std::nullopt;
}

std::optional<gamedb::DueBlock> gamedb::readMapStoryDue(CCGGameDb& db, int blockId)
{
    CCG_COUNT_CALL_ON(db);
    // The mapStory condition keeps out an ordinary due row of the same block; if the story is due
    // more than once, the oldest row is returned.
    return firstDueRow(db, "mapStory = 1 AND blockId = %d", blockId);
}

int gamedb::markGameBlockDueQueued(CCGGameDb& db, int dueId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameBlockDue SET queued = 1 WHERE _id = %d;", dueId);
}

int gamedb::deleteGameBlockDue(CCGGameDb& db, int dueId)
{
    CCG_COUNT_CALL_ON(db);
    // Options and members refer to the due row through gameBlockDueId and would be left behind if
    // only that row were deleted. Their number is not part of the result: a due row with three
    // options gives 1.
    gamedb::runChange(*db.getDb(), "DELETE FROM GameBlockDueOption WHERE gameBlockDueId = %d;", dueId);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameBlockDue WHERE _id = %d;", dueId);
}
