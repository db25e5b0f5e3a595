#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameMissionModel;

// Missions offered to the captain or under way, with the names of the place
// where each starts.
// Each operation runs on the open save database it is given.
namespace gamedb {

// acceptState 1 offered, 0 accepted (a NULL reads 0); missionType 1000 and
// above is a story mission. The joined reads add the start zone's names
// and drop missions whose zone, planet or quadrant is missing.
sg::SGArray* readGameMissions(CCGGameDb& db);
// The contact's offers in ascending _id, joined.
sg::SGArray* readGameMissionsPending(CCGGameDb& db, int contactId);
sg::SGArray* readGameMissionsByContact(CCGGameDb& db, int contactId);
// Missions past their deadline by more than the time they were given.
sg::SGArray* readGameMissionsExpired(CCGGameDb& db, int turn);
KVEGameMissionModel* readGameMission(CCGGameDb& db, int missionId);
// Accepted missions of every type.
int countGameMissions(CCGGameDb& db);
// The contact's accepted missions, story missions left out.
int countGameMissions(CCGGameDb& db, int contactId);
int countGameMissionsPending(CCGGameDb& db, int contactId);
int countGameMissionsPendingIncludeStory(CCGGameDb& db, int contactId);
// Current steps (characterKnows 2) in the zone.
int countGameMissionStepsKnownInZone(CCGGameDb& db, int zoneId);
// Current steps of accepted (characterKnows 2) or offered (-2) missions on
// the planets of the region.
int countGameMissionsByRegion(CCGGameDb& db, int regionId);
int countGameMissionsByRegionPending(CCGGameDb& db, int regionId);
int insertGameMission(CCGGameDb& db, KVEGameMissionModel* mission);
// Writes the fifteen columns after _id, selected by the model's _id.
int updateGameMission(CCGGameDb& db, KVEGameMissionModel* mission);
int updateGameMissionAcceptState(CCGGameDb& db, int missionId, int acceptState);
// The mission with its steps, segments and items, all or nothing; the
// rows deleted.
int deleteGameMission(CCGGameDb& db, int missionId);
// Every mission of the type, whole; the rows deleted.
int deleteGameMissionByType(CCGGameDb& db, int missionType);
// Every offered mission of the type, whole; accepted ones stay.
int deleteGameMissionPendingByType(CCGGameDb& db, int missionType);

}  // namespace gamedb
