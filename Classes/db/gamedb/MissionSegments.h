#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameMissionItemModel;
class KVEGameMissionSegmentModel;

// The segments of a mission, in order, each with its counter; and the
// packages, passengers and prisoners that missions make the ship carry.
// Each operation runs on the open save database it is given.
namespace gamedb {

// ---- Mission segments
sg::SGArray* readGameMissionSegments(CCGGameDb& db, int missionId);
KVEGameMissionSegmentModel* readGameMissionSegment(CCGGameDb& db, int segmentId);
int insertGameMissionSegment(CCGGameDb& db, KVEGameMissionSegmentModel* segment);
// Writes counter and counterMax only.
int updateGameMissionSegment(CCGGameDb& db, KVEGameMissionSegmentModel* segment);
int countGameMissionSegment(CCGGameDb& db, int missionId);
int deleteGameMissionSegment(CCGGameDb& db, int segmentId);

// ---- Mission items
// itemType 1 package, 2 passenger, 3 prisoner. Aboard means of an
// accepted mission.
sg::SGArray* readGameMissionItems(CCGGameDb& db);
sg::SGArray* readGameMissionItemsByMission(CCGGameDb& db, int missionId);
KVEGameMissionItemModel* readGameMissionItem(CCGGameDb& db, int missionId);
int countGameMissionItemsByType(CCGGameDb& db, int itemType);
// In any accept state.
int countGameMissionItemsByMission(CCGGameDb& db, int missionId, int itemType);
int insertGameMissionItem(CCGGameDb& db, KVEGameMissionItemModel* item);
int deleteGameMissionItem(CCGGameDb& db, int itemId);

}  // namespace gamedb
