// The segments of a mission, in order, each with its counter; and the
// packages, passengers and prisoners that missions make the ship carry.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"

namespace {

void fillSegment(const CppSQLite3Query& row, KVEGameMissionSegmentModel* m)
{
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

sg::SGArray* CCGGameDb::readGameMissionSegments(int missionId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameMissionSegmentModel>(
        *m_db, fillSegment, "SELECT * FROM GameMissionSegment WHERE missionId = %d;", missionId);
}

KVEGameMissionSegmentModel* CCGGameDb::readGameMissionSegment(int segmentId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedOne<KVEGameMissionSegmentModel>(stmtReadMissionSegment, fillSegment, segmentId);
}

int CCGGameDb::insertGameMissionSegment(KVEGameMissionSegmentModel* segment)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db,
                             "INSERT INTO GameMissionSegment (missionId,counter,counterMax,segmentTypeId,"
                             "segmentTitle,segmentDesc) VALUES (%d,%d,%d,%d,%Q,%Q);",
                             segment->getMissionId(), segment->getCounter(), segment->getCounterMax(),
                             segment->getSegmentTypeId(), segment->getSegmentTitle(), segment->getSegmentDesc());
}

int CCGGameDb::updateGameMissionSegment(KVEGameMissionSegmentModel* segment)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE GameMissionSegment set counter=%d, counterMax=%d WHERE _id = %d;",
                             segment->getCounter(), segment->getCounterMax(), segment->getId());
}

int CCGGameDb::countGameMissionSegment(int missionId)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db, "SELECT COUNT(_id) FROM GameMissionSegment WHERE missionId=%d;", missionId);
}

int CCGGameDb::deleteGameMissionSegment(int segmentId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameMissionSegment WHERE _id = %d;", segmentId);
}

// ---- Items ----------------------------------------------------------------------

sg::SGArray* CCGGameDb::readGameMissionItems()
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameMissionItemModel>(
        *m_db, fillItem,
        "SELECT * FROM GameMissionItem INNER JOIN GameMission on GameMission._id = GameMissionItem.missionId "
        "WHERE GameMission.acceptState = 0;");
}

sg::SGArray* CCGGameDb::readGameMissionItemsByMission(int missionId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameMissionItemModel>(
        *m_db, fillItem, "SELECT * FROM GameMissionItem WHERE missionId = %d;", missionId);
}

KVEGameMissionItemModel* CCGGameDb::readGameMissionItem(int missionId)
{
    CCG_COUNT_CALL();
    return gamedb::preparedOne<KVEGameMissionItemModel>(stmtReadMissionItemOfMission, fillItem, missionId);
}

int CCGGameDb::countGameMissionItemsByType(int itemType)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db,
                              "SELECT COUNT(GameMissionItem._id) FROM GameMissionItem INNER JOIN GameMission on "
                              "GameMission._id = GameMissionItem.missionId WHERE GameMissionItem.itemType = %d AND "
                              "GameMission.acceptState = 0;",
                              itemType);
}

int CCGGameDb::countGameMissionItemsByMission(int missionId, int itemType)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db,
                              "SELECT COUNT(GameMissionItem._id) FROM GameMissionItem INNER JOIN GameMission on "
                              "GameMission._id = GameMissionItem.missionId WHERE GameMissionItem.itemType = %d AND "
                              "GameMissionItem.missionId = %d;",
                              itemType, missionId);
}

int CCGGameDb::insertGameMissionItem(KVEGameMissionItemModel* item)
{
    CCG_COUNT_CALL();
    return gamedb::runInsert(*m_db,
                             "INSERT INTO GameMissionItem (missionId,itemType,itemName,itemDesc,legal,permit,"
                             "factionId,againstFactionId) VALUES (%d,%d,%Q,%Q,%d,%d,%d,%d);",
                             item->getMissionId(), item->getItemType(), item->getItemName(), item->getItemDesc(),
                             item->getLegal(), item->getPermit(), item->getFactionId(), item->getAgainstFactionId());
}

int CCGGameDb::deleteGameMissionItem(int itemId)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "DELETE FROM GameMissionItem WHERE _id = %d;", itemId);
}
