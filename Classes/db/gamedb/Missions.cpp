// Missions offered to the captain or under way, with the names of the place
// where each starts.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Missions.h"
#include "models/story/KVEGameMissionModel.h"

using gamedb::readInt;
using gamedb::readText;

// The mission joined with its start zone, the zone's planet and the quadrant
// of the planet's region.
#define CCG_MISSION_HEAD                                                                                            \
    "SELECT GameMission.*, map.MapZone.name, map.MapPlanet.name as planetName, map.MapQuadrant.name as quadName, "  \
    "map.MapQuadrant._id as quadId, map.MapPlanet.worldId as worldId FROM GameMission INNER JOIN map.MapZone ON "   \
    "map.MapZone._id = GameMission.mapZoneStartId INNER JOIN map.MapPlanet ON map.MapPlanet._id = "                 \
    "map.MapZone.planetId INNER JOIN map.MapQuadrant ON map.MapPlanet.regionId = map.MapQuadrant.regionId "

// Counts steps, not missions: a mission with three matching steps on planets of the region adds 3.
// The text stops after "AND ", so a caller must append a condition on GameMissionStep as an
// adjacent literal; regionId is the first value formatted. The inner joins leave out a step whose
// zone or planet is missing from the map.
#define CCG_MISSION_STEPS_IN_REGION                                                                                 \
    "SELECT COUNT(GameMissionStep._id) FROM GameMissionStep INNER JOIN map.MapZone ON map.MapZone._id = "           \
    "GameMissionStep.mapZoneId INNER JOIN map.MapPlanet ON map.MapPlanet._id = map.MapZone.planetId WHERE "         \
    "map.MapPlanet.regionId = %d AND "

namespace {

// Reads columns by name, so it serves both a bare GameMission row and a row of CCG_MISSION_HEAD.
// The join gives the quadrant's key the alias quadId, which leaves "_id" to mean the mission's
// own.
void fillMission(const CppSQLite3Query& row, KVEGameMissionModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setContactId(readInt(row, "contactId"));
    m->setFactionId(readInt(row, "factionId"));
    m->setCreatedTurn(readInt(row, "createdTurn"));
    m->setEndTurn(readInt(row, "endTurn"));
    m->setMapZoneStartId(readInt(row, "mapZoneStartId"));
    m->setMissionType(readInt(row, "missionType"));
    // A mission without a state counts as accepted.
    m->setAcceptState(gamedb::readIntOr(row, "acceptState", 0));
    m->setGameConflictId(readInt(row, "gameConflictId"));
    m->setMissionTitle(readText(row, "missionTitle"));
    m->setMissionDesc(readText(row, "missionDesc"));
    m->setRequiresEdict(readInt(row, "requiresEdict"));
    m->setRequiresRank(readInt(row, "requiresRank"));
    m->setRequiresGuest(readInt(row, "requiresGuest"));
    m->setRequiresPrisoner(readInt(row, "requiresPrisoner"));
    m->setRequiresPackage(readInt(row, "requiresPackage"));
}

// Needs a row of CCG_MISSION_HEAD: planetName, quadName, quadId and worldId are aliases that exist
// only in that select. Readers that select from GameMission alone use fillMission, and their
// models get no place values.
void fillMissionWithPlace(const CppSQLite3Query& row, KVEGameMissionModel* m)
{
    fillMission(row, m);
    // This is the start zone's name; the join selects it without an alias, while the planet's and
    // the quadrant's names have their own.
    m->setName(readText(row, "name"));
    m->setPlanetName(readText(row, "planetName"));
    m->setQuadName(readText(row, "quadName"));
    m->setQuadId(readInt(row, "quadId"));
    m->setWorldId(readInt(row, "worldId"));
}

// The mission's steps, segments and items, then the mission itself; the sum
// of the rows deleted.
int deleteMissionRows(CppSQLite3DB& db, int missionId)
{
    // Steps, segments and items point to the mission by missionId; the mission's own row goes by
    // _id. A mission with three steps, one segment and two items gives 3 + 1 + 2 + 1 = 7. These
    // are separate statements, so callers run them inside a savepoint to keep a failure from
    // leaving half a mission.
    int deleted = gamedb::runChange(db, "DELETE FROM GameMissionStep WHERE missionId = %d;", missionId);
    deleted += gamedb::runChange(db, "DELETE FROM GameMissionSegment WHERE missionId = %d;", missionId);
    deleted += gamedb::runChange(db, "DELETE FROM GameMissionItem WHERE missionId = %d;", missionId);
    deleted += gamedb::runChange(db, "DELETE FROM GameMission WHERE _id = %d;", missionId);
    return deleted;
}

// Deletes the mission of the query's first row whole; 0 when it has none.
int deleteFirstMission(CppSQLite3DB& db, gamedb::SqlFormatFor<int> query, int missionType)
{
    // Declared outside the inner block because the id must outlive the query that finds it.
    int missionId = 0;
    {
        // The inner block ends the query before any delete runs: the destructor of CppSQLite3Query
        // finalizes its statement, so no read on GameMission is still open while rows of that
        // table are removed. Moving the delete into the block would lose this.
        const gamedb::SqlText sql(query, missionType);
        CppSQLite3Query row = db.execQuery(sql);
        if (row.eof()) {
            return 0;
        }
        missionId = readInt(row, "_id");
    }
    return deleteMissionRows(db, missionId);
}

}  // namespace

// The join matches the quadrant by region, so a mission appears once for each quadrant row of its
// planet's region; the list has one entry per mission as long as a region has one quadrant. No
// order is asked for.
sg::SGArray* gamedb::readGameMissions(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionModel>(*db.getDb(), fillMissionWithPlace, CCG_MISSION_HEAD ";");
}

sg::SGArray* gamedb::readGameMissionsPending(CCGGameDb& db, int contactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionModel>(
        *db.getDb(), fillMissionWithPlace,
        CCG_MISSION_HEAD "WHERE GameMission.acceptState = 1 AND GameMission.contactId = %d ORDER BY _id;", contactId);
}

// Offered and accepted missions alike, and without place names, since the query does not join the
// map.
sg::SGArray* gamedb::readGameMissionsByContact(CCGGameDb& db, int contactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionModel>(*db.getDb(), fillMission,
                                                  "SELECT * FROM GameMission WHERE contactId = %d;", contactId);
}

// The grace period equals the time the mission was given. Created on turn 10 and due on turn 30,
// it had 20 turns, so the sum is 50 and the mission is first returned on turn 51. A row with a
// NULL in either turn is not returned, because the comparison is then NULL.
sg::SGArray* gamedb::readGameMissionsExpired(CCGGameDb& db, int turn)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameMissionModel>(
        *db.getDb(), fillMission, "SELECT * FROM GameMission WHERE endTurn + (endTurn - createdTurn) < %d;", turn);
}

// Uses the statement kept ready on the database and the plain filler, so the model carries no
// zone, planet or quadrant names.
KVEGameMissionModel* gamedb::readGameMission(CCGGameDb& db, int missionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedOne<KVEGameMissionModel>(db.stmtReadMission, fillMission, missionId);
}

int gamedb::countGameMissions(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM GameMission WHERE acceptState = 0;");
}

// The type limit is exclusive: 999 is counted, 1000 is not. The overload without a contact has no
// such limit, so its total can exceed the sum over all contacts.
int gamedb::countGameMissions(CCGGameDb& db, int contactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(
        *db.getDb(),
        "SELECT COUNT(_id) FROM GameMission WHERE contactId = %d AND acceptState = 0 AND missionType < 1000;",
        contactId);
}

int gamedb::countGameMissionsPending(CCGGameDb& db, int contactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(
        *db.getDb(),
        "SELECT COUNT(_id) FROM GameMission WHERE contactId = %d AND acceptState = 1 AND missionType < 1000;",
        contactId);
}

// Differs from countGameMissionsPending only in having no limit on missionType, so the result is
// never the smaller of the two for the same contact and data.
int gamedb::countGameMissionsPendingIncludeStory(CCGGameDb& db, int contactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(
        *db.getDb(), "SELECT COUNT(_id) FROM GameMission WHERE contactId = %d AND acceptState = 1;", contactId);
}

// The result is a number of steps: two current steps of one mission in the zone count as 2.
int gamedb::countGameMissionStepsKnownInZone(CCGGameDb& db, int zoneId)
{
    return gamedb::preparedCount(db.stmtCountKnownMissionStepsInZone, zoneId);
}

// Only steps at exactly 2 count, so known (1) and hidden (0) steps do not add to it. Despite the
// name the result is a number of steps, as the shared head counts step rows.
int gamedb::countGameMissionsByRegion(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), CCG_MISSION_STEPS_IN_REGION "GameMissionStep.characterKnows = 2;", regionId);
}

// An offered mission stores its steps' characterKnows negated, so a step that will be current
// after acceptance stands at -2 here. Once updateGameMissionStepAccepted flips the sign, the same
// step moves to countGameMissionsByRegion.
int gamedb::countGameMissionsByRegionPending(CCGGameDb& db, int regionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), CCG_MISSION_STEPS_IN_REGION "GameMissionStep.characterKnows = -2;",
                              regionId);
}

// The column list, the placeholders and the getters must keep the same order: swapping two integer
// getters would still compile and store the values in the wrong columns. The model's _id is
// neither written nor set here, so a caller that goes on using the model has to take the new id
// from the result. %Q quotes the texts and doubles any apostrophe in them.
int gamedb::insertGameMission(CCGGameDb& db, KVEGameMissionModel* mission)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(
        *db.getDb(),
        "INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
        "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
        "requiresPrisoner, requiresPackage) VALUES (%d, %d, %d, %d, %d, %d, %d, %d, %Q, %Q, %d, %d, %d, %d, %d);",
        mission->getContactId(), mission->getFactionId(), mission->getCreatedTurn(), mission->getEndTurn(),
        mission->getMapZoneStartId(), mission->getMissionType(), mission->getAcceptState(),
        mission->getGameConflictId(), mission->getMissionTitle(), mission->getMissionDesc(),
        mission->getRequiresEdict(), mission->getRequiresRank(), mission->getRequiresGuest(),
        mission->getRequiresPrisoner(), mission->getRequiresPackage());
}

// Overwrites every column after _id, so the model should come from a full read; a field left unset
// replaces what the row held. A NULL acceptState, read as 0 by fillMission, is stored as 0 from
// then on.
int gamedb::updateGameMission(CCGGameDb& db, KVEGameMissionModel* mission)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(
        *db.getDb(),
        "UPDATE GameMission SET contactId=%d, factionId=%d, createdTurn=%d, endTurn=%d, mapZoneStartId=%d, "
        "missionType=%d, acceptState=%d, gameConflictId=%d, missionTitle=%Q, missionDesc=%Q, requiresEdict=%d, "
        "requiresRank=%d, requiresGuest=%d, requiresPrisoner=%d, requiresPackage=%d WHERE _id=%d;",
        mission->getContactId(), mission->getFactionId(), mission->getCreatedTurn(), mission->getEndTurn(),
        mission->getMapZoneStartId(), mission->getMissionType(), mission->getAcceptState(),
        mission->getGameConflictId(), mission->getMissionTitle(), mission->getMissionDesc(),
        mission->getRequiresEdict(), mission->getRequiresRank(), mission->getRequiresGuest(),
        mission->getRequiresPrisoner(), mission->getRequiresPackage(), mission->getId());
}

// Changes the mission's row alone. The steps keep the sign of their characterKnows until
// updateGameMissionStepAccepted flips it, and the region counts go by the steps, not by this
// state.
int gamedb::updateGameMissionAcceptState(CCGGameDb& db, int missionId, int acceptState)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameMission set acceptState=%d WHERE _id = %d;", acceptState,
                             missionId);
}

int gamedb::deleteGameMission(CCGGameDb& db, int missionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runUnderSavepoint(*db.getDb(), "deleteGameMission",
                                     [&] { return deleteMissionRows(*db.getDb(), missionId); });
}

// One call takes the first mission the query meets, no more: a caller that
// must clear several of a type calls again.
int gamedb::deleteGameMissionByType(CCGGameDb& db, int missionType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runUnderSavepoint(*db.getDb(), "deleteGameMissionByType", [&] {
        // Accepted and offered missions both match, and without an ORDER BY the query does not
        // promise which comes first. A mission that is found adds at least its own row to the
        // result, so a caller can repeat the call until it returns 0.
        return deleteFirstMission(*db.getDb(), "SELECT * FROM GameMission WHERE missionType = %d LIMIT 1;",
                                  missionType);
    });
}

int gamedb::deleteGameMissionPendingByType(CCGGameDb& db, int missionType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runUnderSavepoint(*db.getDb(), "deleteGameMissionPendingByType", [&] {
        // The acceptState test is what spares accepted missions of the same type. As above, one
        // mission goes per call and 0 means that no offer of the type is left.
        return deleteFirstMission(
            *db.getDb(), "SELECT * FROM GameMission WHERE missionType = %d AND acceptState = 1 LIMIT 1;", missionType);
    });
}
