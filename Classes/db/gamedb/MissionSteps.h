#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameMissionStepModel;

// The steps of missions: what the captain must do where, how far the captain
// knows it, and what it pays.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The joined reads add the mission's deadline and type and the zone's
// names, and drop steps whose mission, zone, planet or quadrant is missing.
// characterKnows: 2 current, 1 known, 0 hidden; negated while offered.
// Current steps (characterKnows 2 or more) in the zone.
sg::SGArray* readGameMissionSteps(CCGGameDb& db, int zoneId);
sg::SGArray* readGameMissionStepsByContact(CCGGameDb& db, int contactId);
// The zone's current expedition step (action 17).
KVEGameMissionStepModel* readGameMissionStepByActionId(CCGGameDb& db, int zoneId);
KVEGameMissionStepModel* readGameMissionStepSingle(CCGGameDb& db, int missionActionId);
KVEGameMissionStepModel* readGameMissionStepByActionIdAndPlanet(CCGGameDb& db, int planetId, int missionActionId);
sg::SGArray* readGameMissionStepsByMission(CCGGameDb& db, int missionId, int lowestCharacterKnows);
// Current steps (exactly 2) in every zone of the planet.
sg::SGArray* readGameMissionStepsByPlanet(CCGGameDb& db, int planetId);
sg::SGArray* readGameMissionStepsAll(CCGGameDb& db);
sg::SGArray* readGameMissionStepsByStatus(CCGGameDb& db, int lowestCharacterKnows);
sg::SGArray* readGameMissionStepSegment(CCGGameDb& db, int missionId, int missionSegmentId);
// The steps of the segment that follows the given one in the same mission
// (segment ids need not be consecutive); empty after the last.
sg::SGArray* readGameMissionStepsNextSegment(CCGGameDb& db, int missionId, int missionSegmentId);
// The row alone, without the joined values.
KVEGameMissionStepModel* readGameMissionStep(CCGGameDb& db, int stepId);
int insertGameMissionStep(CCGGameDb& db, KVEGameMissionStepModel* step);
int deleteGameMissionStep(CCGGameDb& db, int missionId, int missionSegmentId);
int deleteGameMissionStep(CCGGameDb& db, int stepId);
// Writes altCount, altId, missionActionId, characterKnows, the three block
// ids, payment and forFactionId, selected by the model's _id.
int updateGameMissionStep(CCGGameDb& db, KVEGameMissionStepModel* step);
// The step's pre-block has been played: a step screen opened again on it
// plays it no more.
int markGameMissionStepPreBlockPlayed(CCGGameDb& db, int stepId);
// What the step's pre-block's codes gave when they were tested (1 they held,
// 2 they did not): the step's screen made again from the save asks them no
// more.
int markGameMissionStepPreBlockTested(CCGGameDb& db, int stepId, int answer);
// Multiplies the payment of every step of the mission by the factor, taken
// at six decimals; the product keeps its fraction, which the readers drop.
int updateGameMissionStepIncreasePrice(CCGGameDb& db, int missionId, float factor);
// Flips the sign of every step's characterKnows: the offered (negated)
// steps of a mission take their accepted form; run again, the offered one.
int updateGameMissionStepAccepted(CCGGameDb& db, int missionId);
int countGameMissionStep(CCGGameDb& db, int missionId);

}  // namespace gamedb
