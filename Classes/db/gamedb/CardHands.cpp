// A landing zone's changing state: the dealt card hands of its expedition and
// black-market screens, and the capacities of its services.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/world/KVEGameZoneStateModel.h"

using gamedb::readInt;

namespace {

// Copies by column name, so the column order behind SELECT * does not matter, but a renamed column
// has to be changed here and in the INSERT below. The _id is taken along too, which lets a hand
// that was read be deleted by its row later.
void fillHand(const CppSQLite3Query& row, KVEGameExplorerPendingModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setMapZoneId(readInt(row, "mapZoneId"));
    m->setPendingType(readInt(row, "pendingType"));
    m->setTurnExpires(readInt(row, "turnExpires"));
    m->setSlot1Id(readInt(row, "slot1Id"));
    m->setSlot2Id(readInt(row, "slot2Id"));
    m->setSlot3Id(readInt(row, "slot3Id"));
    m->setSlot4Id(readInt(row, "slot4Id"));
    m->setSlot5Id(readInt(row, "slot5Id"));
}

void fillZoneState(const CppSQLite3Query& row, KVEGameZoneStateModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setMapZoneId(readInt(row, "mapZoneId"));
    m->setCreatedTurn(readInt(row, "createdTurn"));
    m->setZoneSpice(readInt(row, "zoneSpice"));
    m->setZoneRecruits(readInt(row, "zoneRecruits"));
    m->setZoneDoctor(readInt(row, "zoneDoctor"));
    m->setExplorerRuns(readInt(row, "explorerRuns"));
}

}  // namespace

// Zone and type together pick the hand. There is no ORDER BY, so with several matching rows SQLite
// is free to return whichever it meets first; the read counts on one hand per pair.
KVEGameExplorerPendingModel* gamedb::readGameExplorerPending(CCGGameDb& db, int mapZoneId, int pendingType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameExplorerPendingModel>(
        *db.getDb(), fillHand, "SELECT * FROM GameExplorerPending WHERE mapZoneId = %d AND pendingType = %d LIMIT 1;",
        mapZoneId, pendingType);
}

// The model's own _id is not part of the statement. The arguments fill the %d marks by position,
// so they must stay in the order of the column list.
int gamedb::insertGameExplorerPending(CCGGameDb& db, KVEGameExplorerPendingModel* hand)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameExplorerPending (mapZoneId,pendingType,turnExpires,slot1Id,slot2Id,"
                             "slot3Id,slot4Id,slot5Id) VALUES (%d,%d,%d,%d,%d,%d,%d,%d);",
                             hand->getMapZoneId(), hand->getPendingType(), hand->getTurnExpires(), hand->getSlot1Id(),
                             hand->getSlot2Id(), hand->getSlot3Id(), hand->getSlot4Id(), hand->getSlot5Id());
}

// Takes the _id of the row, not a zone id; with two numbers the overload below is chosen instead.
int gamedb::deleteGameExplorerPending(CCGGameDb& db, int id)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameExplorerPending WHERE _id = %d;", id);
}

// Clears a hand without reading it first. Every row of the pair goes, so duplicates are removed as
// well.
int gamedb::deleteGameExplorerPending(CCGGameDb& db, int mapZoneId, int pendingType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameExplorerPending WHERE mapZoneId = %d AND pendingType = %d;",
                             mapZoneId, pendingType);
}

// Looked up by zone, the same key the update uses, so a state that was read writes back to its own
// zone.
KVEGameZoneStateModel* gamedb::readGameZoneState(CCGGameDb& db, int mapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameZoneStateModel>(
        *db.getDb(), fillZoneState, "SELECT * FROM GameZoneState WHERE mapZoneId = %d LIMIT 1;", mapZoneId);
}

// Adds a row without looking for an earlier one of the same zone; changing an existing state is
// the job of updateGameZoneState.
int gamedb::insertGameZoneState(CCGGameDb& db, KVEGameZoneStateModel* state)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, "
                             "explorerRuns) VALUES (%d, %d, %d, %d, %d, %d);",
                             state->getMapZoneId(), state->getCreatedTurn(), state->getZoneSpice(),
                             state->getZoneRecruits(), state->getZoneDoctor(), state->getExplorerRuns());
}

// Overwrites all five values at once, so the model must hold the current ones even when a single
// capacity changes. A zone without a row matches nothing, and none is created. Here mapZoneId is
// the last argument, while the insert has it first.
int gamedb::updateGameZoneState(CCGGameDb& db, KVEGameZoneStateModel* state)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameZoneState set createdTurn=%d, zoneSpice=%d, zoneRecruits=%d, zoneDoctor=%d, "
                             "explorerRuns=%d WHERE mapZoneId=%d;",
                             state->getCreatedTurn(), state->getZoneSpice(), state->getZoneRecruits(),
                             state->getZoneDoctor(), state->getExplorerRuns(), state->getMapZoneId());
}
