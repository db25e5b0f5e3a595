// The segments of a mission, in order, each with its counter; and the
// packages, passengers and prisoners that missions make the ship carry.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/MissionSegments.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"

namespace {

void fillSegment(const CppSQLite3Query& row, KVEGameMissionSegmentModel* m)
{
    // Expands to one setter call per listed column, with one macro for the numbers and one for the
    // texts. A column added to the list is read here without further change, but the table must
    // have it.
    KVE_GAME_MISSION_SEGMENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// In the read joined with the mission the item's own columns come first, so
// _id and factionId are the item's.
void fillItem(const CppSQLite3Query& row, KVEGameMissionItemModel* m)
{
    KVE_GAME_MISSION_ITEM_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

}  // namespace

// ---- Segments -------------------------------------------------------------------

sg::SGArray* gamedb::readGameMissionSegments(CCGGameDb& db, int missionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionSegmentModel>(
        *db.getDb(), fillSegment, "SELECT * FROM GameMissionSegment WHERE missionId = %d;", missionId);
}

KVEGameMissionSegmentModel* gamedb::readGameMissionSegment(CCGGameDb& db, int segmentId)
{
    CCG_COUNT_CALL_ON(db);
    // Uses the statement prepared on the database object and passes the id as its parameter, where
    // the list read above formats its SQL text on each call.
    return gamedb::preparedOne<KVEGameMissionSegmentModel>(db.stmtReadMissionSegment, fillSegment, segmentId);
}

int gamedb::insertGameMissionSegment(CCGGameDb& db, KVEGameMissionSegmentModel* segment)
{
    CCG_COUNT_CALL_ON(db);
    // The model's id isn't written; the new row's id is the result. %Q stores a null title or
    // description as NULL and quotes the rest.
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameMissionSegment (missionId,counter,counterMax,segmentTypeId,"
                             "segmentTitle,segmentDesc) VALUES (%d,%d,%d,%d,%Q,%Q);",
                             segment->getMissionId(), segment->getCounter(), segment->getCounterMax(),
                             segment->getSegmentTypeId(), segment->getSegmentTitle(), segment->getSegmentDesc());
}

// Stores the model's numbers as they are and adds nothing to the row's own. Two models read at
// counter 3 and each raised by one both write 4, so read the segment again before changing it.
int gamedb::updateGameMissionSegment(CCGGameDb& db, KVEGameMissionSegmentModel* segment)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameMissionSegment set counter=%d, counterMax=%d WHERE _id = %d;",
                             segment->getCounter(), segment->getCounterMax(), segment->getId());
}

// Counts segments whatever their counter says; 0 for a mission that has none.
int gamedb::countGameMissionSegment(CCGGameDb& db, int missionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM GameMissionSegment WHERE missionId=%d;", missionId);
}

// Removes the segment's row alone. Steps that carry its id as missionSegmentId need
// deleteGameMissionStep with mission and segment. readGameMissionStepsNextSegment still works from
// the deleted id, since it only looks for a higher one.
int gamedb::deleteGameMissionSegment(CCGGameDb& db, int segmentId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameMissionSegment WHERE _id = %d;", segmentId);
}

// ---- Items ----------------------------------------------------------------------

sg::SGArray* gamedb::readGameMissionItems(CCGGameDb& db)
{
    // An acceptState of 0 is the accepted state here. The inner join also leaves out an item whose
    // mission row no longer exists.
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionItemModel>(
        *db.getDb(), fillItem,
        "SELECT * FROM GameMissionItem INNER JOIN GameMission on GameMission._id = GameMissionItem.missionId "
        "WHERE GameMission.acceptState = 0;");
}

// Without the join, so items of missions that are merely on offer come too, as do items whose
// mission row is gone.
sg::SGArray* gamedb::readGameMissionItemsByMission(CCGGameDb& db, int missionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionItemModel>(*db.getDb(), fillItem,
                                                      "SELECT * FROM GameMissionItem WHERE missionId = %d;", missionId);
}

// Takes the mission's id, unlike deleteGameMissionItem, which takes the item's. It gives a single
// item even when the mission has several.
KVEGameMissionItemModel* gamedb::readGameMissionItem(CCGGameDb& db, int missionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedOne<KVEGameMissionItemModel>(db.stmtReadMissionItemOfMission, fillItem, missionId);
}

int gamedb::countGameMissionItemsByType(CCGGameDb& db, int itemType)
{
    CCG_COUNT_CALL_ON(db);
    // Applies the same join and accept state as readGameMissionItems, so the two agree: with two
    // packages and one passenger aboard, type 1 gives 2. Both tables have an _id, so the count
    // must name its table.
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(GameMissionItem._id) FROM GameMissionItem INNER JOIN GameMission on "
                              "GameMission._id = GameMissionItem.missionId WHERE GameMissionItem.itemType = %d AND "
                              "GameMission.acceptState = 0;",
                              itemType);
}

int gamedb::countGameMissionItemsByMission(CCGGameDb& db, int missionId, int itemType)
{
    CCG_COUNT_CALL_ON(db);
    // The join still asks for the mission's row: once that is deleted this gives 0, while
    // readGameMissionItemsByMission goes on listing the items.
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(GameMissionItem._id) FROM GameMissionItem INNER JOIN GameMission on "
                              "GameMission._id = GameMissionItem.missionId WHERE GameMissionItem.itemType = %d AND "
                              "GameMissionItem.missionId = %d;",
                              itemType, missionId);
}

// The missionId must be that of a stored mission, or the joined reads and counts above will pass
// the item over.
int gamedb::insertGameMissionItem(CCGGameDb& db, KVEGameMissionItemModel* item)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameMissionItem (missionId,itemType,itemName,itemDesc,legal,permit,"
                             "factionId,againstFactionId) VALUES (%d,%d,%Q,%Q,%d,%d,%d,%d);",
                             item->getMissionId(), item->getItemType(), item->getItemName(), item->getItemDesc(),
                             item->getLegal(), item->getPermit(), item->getFactionId(), item->getAgainstFactionId());
}

// Deletes one item by its own _id; the other items of its mission stay.
int gamedb::deleteGameMissionItem(CCGGameDb& db, int itemId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameMissionItem WHERE _id = %d;", itemId);
}
