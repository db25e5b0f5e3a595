// The steps of missions: what the captain must do where, how far the captain
// knows it, and what it pays.
#include <cmath>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/MissionSteps.h"
#include "models/story/KVEGameMissionStepModel.h"

using gamedb::readInt;
using gamedb::readText;

// The step joined with its mission, its zone, the zone's planet and the
// quadrant of the planet's region; the zone's name comes as "name".
#define CCG_STEP_HEAD                                                                                              \
    "SELECT GameMissionStep.*, GameMission.endTurn as endTurn, GameMission.missionType as missionType, "            \
    "map.MapZone.name, map.MapPlanet.name as planetName, map.MapQuadrant.name as quadName, map.MapQuadrant._id as " \
    "quadId, map.MapPlanet.worldId as worldId FROM GameMissionStep INNER JOIN GameMission ON "                      \
    "GameMissionStep.missionId = GameMission._id INNER JOIN map.MapZone ON map.MapZone._id = "                      \
    "GameMissionStep.mapZoneId INNER JOIN map.MapPlanet ON map.MapPlanet._id = map.MapZone.planetId INNER JOIN "     \
    "map.MapQuadrant ON map.MapPlanet.regionId = map.MapQuadrant.regionId "

namespace {

// The lowest characterKnows at which the zone, contact and action reads show a step. Offered steps
// hold negated values, so one at -2 stays hidden until its mission is accepted.
constexpr int kCurrentStep = 2;
// The missionActionId that readGameMissionStepByActionId is tied to.
constexpr int kExpeditionAction = 17;

// Every column but counterValue, which no reader takes.
void fillStep(const CppSQLite3Query& row, KVEGameMissionStepModel* m)
{
    // Reads by name, which lets the plain and the joined reads share it. The joined select gives
    // only the step's columns under their own names with the star; the quadrant's id comes as
    // quadId, so _id is the step's.
    m->setId(readInt(row, "_id"));
    m->setMissionId(readInt(row, "missionId"));
    m->setMissionSegmentId(readInt(row, "missionSegmentId"));
    m->setForContactId(readInt(row, "forContactId"));
    m->setAgainstContactId(readInt(row, "againstContactId"));
    m->setForFactionId(readInt(row, "forFactionId"));
    m->setAgainstFactionId(readInt(row, "againstFactionId"));
    m->setMissionActionId(readInt(row, "missionActionId"));
    // After a raise the column can hold a fraction, and this keeps the whole part: 1226.1 reads as
    // 1226. A model written back with updateGameMissionStep stores that whole number.
    m->setPayment(readInt(row, "payment"));
    m->setMapZoneId(readInt(row, "mapZoneId"));
    m->setAltId(readInt(row, "altId"));
    m->setAltCount(readInt(row, "altCount"));
    m->setCharacterKnows(readInt(row, "characterKnows"));
    m->setStepTitle(readText(row, "stepTitle"));
    m->setStepDesc(readText(row, "stepDesc"));
    m->setWinBlockId(readInt(row, "winBlockId"));
    m->setLossBlockId(readInt(row, "lossBlockId"));
    m->setPreBlockId(readInt(row, "preBlockId"));
    m->setPreBlockPlayed(readInt(row, "preBlockPlayed"));
    m->setPreBlockTested(readInt(row, "preBlockTested"));
}

// Fits only rows that carry the extra columns of CCG_STEP_HEAD; a query used with it must give all
// seven under these names.
void fillJoinedStep(const CppSQLite3Query& row, KVEGameMissionStepModel* m)
{
    fillStep(row, m);
    m->setEndTurn(readInt(row, "endTurn"));
    m->setMissionType(readInt(row, "missionType"));
    m->setName(readText(row, "name"));
    m->setWorldId(readInt(row, "worldId"));
    m->setPlanetName(readText(row, "planetName"));
    m->setQuadId(readInt(row, "quadId"));
    m->setQuadName(readText(row, "quadName"));
}

}  // namespace

// As in all reads built on CCG_STEP_HEAD, the inner joins drop a step whose mission, zone, planet
// or quadrant isn't found. They give one row per matching quadrant, so a step comes once only if
// its planet's region belongs to a single quadrant.
sg::SGArray* gamedb::readGameMissionSteps(CCGGameDb& db, int zoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionStepModel>(
        *db.getDb(), fillJoinedStep,
        CCG_STEP_HEAD "WHERE GameMissionStep.mapZoneId = %d AND GameMissionStep.characterKnows >= %d;", zoneId,
        kCurrentStep);
}

// Matches the contact the step is done for; a step that has the contact only as againstContactId
// isn't listed.
sg::SGArray* gamedb::readGameMissionStepsByContact(CCGGameDb& db, int contactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionStepModel>(
        *db.getDb(), fillJoinedStep,
        CCG_STEP_HEAD "WHERE GameMissionStep.forContactId = %d AND GameMissionStep.characterKnows >= %d;", contactId,
        kCurrentStep);
}

// Takes a zone, not an action: the action is fixed to kExpeditionAction. For a free choice of
// action there are the two reads below, one for the whole galaxy and one for a planet.
KVEGameMissionStepModel* gamedb::readGameMissionStepByActionId(CCGGameDb& db, int zoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameMissionStepModel>(
        *db.getDb(), fillJoinedStep,
        CCG_STEP_HEAD "WHERE GameMissionStep.mapZoneId = %d AND GameMissionStep.characterKnows >= %d AND "
                      "GameMissionStep.missionActionId = %d;",
        zoneId, kCurrentStep, kExpeditionAction);
}

// Sets no condition on characterKnows, so a step of a mission still on offer can be the one
// returned.
KVEGameMissionStepModel* gamedb::readGameMissionStepSingle(CCGGameDb& db, int missionActionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameMissionStepModel>(
        *db.getDb(), fillJoinedStep, CCG_STEP_HEAD "WHERE GameMissionStep.missionActionId = %d LIMIT 1;",
        missionActionId);
}

// The planet is matched through the step's zone, so a step in any zone of the planet fits.
KVEGameMissionStepModel* gamedb::readGameMissionStepByActionIdAndPlanet(CCGGameDb& db, int planetId,
                                                                        int missionActionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameMissionStepModel>(
        *db.getDb(), fillJoinedStep,
        CCG_STEP_HEAD "WHERE map.MapZone.planetId = %d AND GameMissionStep.characterKnows >= %d AND "
                      "GameMissionStep.missionActionId = %d;",
        planetId, kCurrentStep, missionActionId);
}

// The caller sets the limit: of steps at 2, 1 and 0, a limit of 1 gives the first two. Negated
// steps of an offer appear only with a limit below zero.
sg::SGArray* gamedb::readGameMissionStepsByMission(CCGGameDb& db, int missionId, int lowestCharacterKnows)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionStepModel>(
        *db.getDb(), fillJoinedStep,
        CCG_STEP_HEAD "WHERE GameMissionStep.missionId = %d AND GameMissionStep.characterKnows >= %d;", missionId,
        lowestCharacterKnows);
}

// Asks for exactly 2, where the zone read takes 2 and above: a step at 3 is listed for its zone
// but not for its planet.
sg::SGArray* gamedb::readGameMissionStepsByPlanet(CCGGameDb& db, int planetId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionStepModel>(
        *db.getDb(), fillJoinedStep,
        CCG_STEP_HEAD "WHERE map.MapPlanet._Id = %d AND GameMissionStep.characterKnows = 2;", planetId);
}

sg::SGArray* gamedb::readGameMissionStepsAll(CCGGameDb& db)
{
    // The prepared statement is read with fillJoinedStep, so it has to give the joined columns as
    // well as the step's own.
    return gamedb::preparedList<KVEGameMissionStepModel>(db.stmtReadMissionStepsAll, fillJoinedStep);
}

// Spans all missions; the limit works as in readGameMissionStepsByMission.
sg::SGArray* gamedb::readGameMissionStepsByStatus(CCGGameDb& db, int lowestCharacterKnows)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionStepModel>(
        *db.getDb(), fillJoinedStep, CCG_STEP_HEAD "WHERE GameMissionStep.characterKnows >= %d;", lowestCharacterKnows);
}

sg::SGArray* gamedb::readGameMissionStepSegment(CCGGameDb& db, int missionId, int missionSegmentId)
{
    CCG_COUNT_CALL_ON(db);
    // The arguments fill the statement's parameters in this order, mission first. Both are ints,
    // so a swap would compile and look for the wrong steps.
    return gamedb::preparedList<KVEGameMissionStepModel>(db.stmtReadMissionStepsOfSegment, fillJoinedStep, missionId,
                                                         missionSegmentId);
}

// The next segment is the mission's own segment with the next higher id: the
// id plus one may belong to another mission's segments.
sg::SGArray* gamedb::readGameMissionStepsNextSegment(CCGGameDb& db, int missionId, int missionSegmentId)
{
    CCG_COUNT_CALL_ON(db);
    // With segments 4 and 9 in the mission, 4 leads to the steps of 9. After 9 the MIN has no rows
    // and is NULL, which equals nothing, so the list is empty. The mission id is passed twice,
    // once for the steps and once for the inner select.
    return gamedb::queryList<KVEGameMissionStepModel>(
        *db.getDb(), fillJoinedStep,
        CCG_STEP_HEAD "WHERE GameMissionStep.missionId = %d AND GameMissionStep.missionSegmentId = (SELECT "
                      "MIN(_id) FROM GameMissionSegment WHERE GameMissionSegment.missionId = %d AND "
                      "GameMissionSegment._id > %d);",
        missionId, missionId, missionSegmentId);
}

KVEGameMissionStepModel* gamedb::readGameMissionStep(CCGGameDb& db, int stepId)
{
    CCG_COUNT_CALL_ON(db);
    // Filled with fillStep alone: end turn, mission type, world and the zone, planet and quadrant
    // names aren't set on this model. Take one of the joined reads where a screen needs them.
    return gamedb::preparedOne<KVEGameMissionStepModel>(db.stmtReadMissionStep, fillStep, stepId);
}

int gamedb::insertGameMissionStep(CCGGameDb& db, KVEGameMissionStepModel* step)
{
    CCG_COUNT_CALL_ON(db);
    // The arguments must keep the order of the eighteen columns; the two texts are the 14th and
    // 15th, and a number in the place of a %Q would be taken for a pointer. preBlockPlayed and
    // preBlockTested aren't named, so a new step starts with the table's defaults for them.
    return gamedb::runInsert(
        *db.getDb(),
        "INSERT INTO GameMissionStep (missionId,missionSegmentId,forContactId, againstContactId,forFactionId,"
        "againstFactionId,missionActionId,payment,mapZoneId,counterValue, altId,altCount,characterKnows,stepTitle,"
        "stepDesc,winBlockId,lossBlockId,preBlockId) VALUES (%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%Q,%Q,%d,%d,%d);",
        step->getMissionId(), step->getMissionSegmentId(), step->getForContactId(), step->getAgainstContactId(),
        step->getForFactionId(), step->getAgainstFactionId(), step->getMissionActionId(), step->getPayment(),
        step->getMapZoneId(), step->getCounterValue(), step->getAltId(), step->getAltCount(), step->getCharacterKnows(),
        step->getStepTitle(), step->getStepDesc(), step->getWinBlockId(), step->getLossBlockId(),
        step->getPreBlockId());
}

// Clears a whole segment's steps. The overload below differs only in its number of arguments, so a
// call that loses one still compiles and takes the mission id for a step id.
int gamedb::deleteGameMissionStep(CCGGameDb& db, int missionId, int missionSegmentId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameMissionStep WHERE missionId = %d AND missionSegmentId = %d;",
                             missionId, missionSegmentId);
}

int gamedb::deleteGameMissionStep(CCGGameDb& db, int stepId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameMissionStep WHERE _id = %d;", stepId);
}

// Writes the single flag, so no model is needed. updateGameMissionStep leaves this column out,
// which means a model read before the block played can't set the flag back.
int gamedb::markGameMissionStepPreBlockPlayed(CCGGameDb& db, int stepId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameMissionStep SET preBlockPlayed = 1 WHERE _id = %d;", stepId);
}

// Stores the answer unchanged, and fillStep hands it back as preBlockTested. Like the played flag,
// it isn't touched by updateGameMissionStep.
int gamedb::markGameMissionStepPreBlockTested(CCGGameDb& db, int stepId, int answer)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameMissionStep SET preBlockTested = %d WHERE _id = %d;", answer,
                             stepId);
}

// Saves just the nine fields named in the statement. Changes a caller makes to title, description,
// zone, contacts, againstFactionId or counterValue stay in the model and never reach the row.
int gamedb::updateGameMissionStep(CCGGameDb& db, KVEGameMissionStepModel* step)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(
        *db.getDb(),
        "UPDATE GameMissionStep set altCount=%d, altId=%d, missionActionId=%d, characterKnows=%d, winBlockId=%d, "
        "lossBlockId=%d, preBlockId=%d, payment=%d, forFactionId=%d WHERE _id = %d;",
        step->getAltCount(), step->getAltId(), step->getMissionActionId(), step->getCharacterKnows(),
        step->getWinBlockId(), step->getLossBlockId(), step->getPreBlockId(), step->getPayment(),
        step->getForFactionId(), step->getId());
}

namespace {

// The factor in millionths: a float factor of 1.15 is 1150000, not the
// float's 1.1499999761... which would cut a payment of 1000 to 1149.
long long raiseMillionths(float factor) { return std::llround(static_cast<double>(factor) * 1000000.0); }

}  // namespace

// The product keeps its fraction until the next raise, and the readers drop
// it when they read: 1005 raised by 22% and then by 15% pays 1410, not 1409.
// It is rounded to the factor's six decimals, so that a product that is a
// whole number (1500 by 15% is 1725) is stored as one, never a hair below.
int gamedb::updateGameMissionStepIncreasePrice(CCGGameDb& db, int missionId, float factor)
{
    CCG_COUNT_CALL_ON(db);
    // Dividing by 1000000.0 rather than by a whole number makes SQLite compute in reals. For 1005
    // and factor 1.22 this is 1005*1220000/1000000.0 = 1226.1; a raise of 1.15 on top gives
    // 1410.015, where a payment cut to 1226 would have given 1409.9. All steps of the mission are
    // raised.
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameMissionStep set payment=ROUND(payment*%lld/1000000.0, 6) WHERE missionId = "
                             "%d;",
                             raiseMillionths(factor), missionId);
}

// A sign flip: every caller runs it once, right after the mission is
// accepted, which turns the offered (negated) steps into the known ones.
int gamedb::updateGameMissionStepAccepted(CCGGameDb& db, int missionId)
{
    CCG_COUNT_CALL_ON(db);
    // Turns -2 into 2 and -1 into 1 and leaves 0 as it is. A second run would hide the steps
    // again.
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameMissionStep set characterKnows=characterKnows * -1 WHERE missionId = %d;",
                             missionId);
}

// Counts the mission's steps in every state, offered ones included; 0 when it has none.
int gamedb::countGameMissionStep(CCGGameDb& db, int missionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM GameMissionStep WHERE missionId = %d;", missionId);
}
