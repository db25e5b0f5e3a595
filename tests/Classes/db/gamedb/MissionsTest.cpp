/*
 * Runs the mission and mission step functions of gamedb against a small galaxy and checks both
 * what they return and what they leave in the tables. The fixture writes the map, then its helpers
 * add missions, steps, segments and items whose ids the tests compare. Two columns steer most
 * results: acceptState, 0 for accepted and 1 for offered, and characterKnows, where 2 marks a
 * current step, 1 a known one and a negative value the offered form. Joined readers drop a row
 * whose zone is not on the map; plain readers return it with empty place names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GalaxyRows.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionStepModel.h"

using namespace gamedbtest;

namespace {

// Two regions: zones 1 and 2 on planet 100 of region 10 (quadrant 1), zone 3
// on planet 200 of region 20 (quadrant 2). Zone 9 is named by no map row.
class MissionsTest : public GalaxyTest {
protected:
    // Zone 3 is the odd one out: a query for planet 100 or region 10 must leave its rows out, and
    // a query for planet 200 must return nothing else. Adding a zone to either region changes the
    // region and planet results expected below.
    void SetUp() override
    {
        GalaxyTest::SetUp();
        quadrant(1, "Home", 10, 1, 1);
        quadrant(2, "Near", 20, 1, 2);
        planet(100, 10, 4, "'HomeWorld'");
        planet(200, 20, 1, "'NearWorld'");
        zone({.id = 1, .planetId = 100});
        zone({.id = 2, .planetId = 100});
        zone({.id = 3, .planetId = 200});
    }

    // Inserts one mission and returns its row id. An acceptState of 0 is an accepted mission and 1
    // an open offer; a zoneId of -1 gives a mission with no place on the map. The default turns
    // span 20, which the expiry test relies on.
    int mission(int contactId, int acceptState, int missionType = 200, int zoneId = 1, int createdTurn = 100,
                int endTurn = 120, const std::string& title = "Run")
    {
        KVEGameMissionModel* m = KVEGameMissionModel::create();
        m->setContactId(contactId);
        m->setAcceptState(acceptState);
        m->setMissionType(missionType);
        m->setMapZoneStartId(zoneId);
        m->setCreatedTurn(createdTurn);
        m->setEndTurn(endTurn);
        m->setMissionTitle(title);
        m->setMissionDesc("desc");
        return gamedb::insertGameMission(db, m);
    }

    // Builds a step without storing it, so a test can change fields before the insert. The contact
    // is 7 for each step built here, which means a read by contact 7 can tell them apart only by
    // their knowledge level.
    KVEGameMissionStepModel* stepModel(int missionId, int zoneId, int characterKnows, int segmentId = 0,
                                       int actionId = 1, int payment = 100)
    {
        KVEGameMissionStepModel* s = KVEGameMissionStepModel::create();
        s->setMissionId(missionId);
        s->setMissionSegmentId(segmentId);
        s->setMapZoneId(zoneId);
        s->setCharacterKnows(characterKnows);
        s->setMissionActionId(actionId);
        s->setPayment(payment);
        s->setForContactId(7);
        s->setAltId(-1);
        s->setAltCount(-1);
        // A value other than 0, so that a reader returning 0 shows it did not read the column,
        // while plain SQL can still prove that 55 was stored.
        s->setCounterValue(55);
        s->setStepTitle("Step");
        return s;
    }

    // Stores a step in one go and returns its row id. The order of the arguments matters, as they
    // are plain ints: mission, zone, knowledge, segment, action, payment.
    int step(int missionId, int zoneId, int characterKnows, int segmentId = 0, int actionId = 1, int payment = 100)
    {
        return gamedb::insertGameMissionStep(
            db, stepModel(missionId, zoneId, characterKnows, segmentId, actionId, payment));
    }

    // Writes the segment with plain SQL and takes the highest _id as its own. That holds because
    // the new row gets the highest id and nothing is inserted between the two statements.
    int segment(int missionId)
    {
        exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId) VALUES (" + n(missionId) +
             ", 0, 0, 1);");
        return scalar("SELECT MAX(_id) FROM GameMissionSegment;");
    }

    // Returns no id, since the tests only count items. Calling it twice for a mission gives two
    // equal rows, and both count in the total a delete returns.
    void item(int missionId) { exec("INSERT INTO GameMissionItem (missionId, itemType) VALUES (" + n(missionId) + ", 2);"); }

    // Reads the raw column in _id order, past the step readers and their filters, so the result
    // lines up with the order in which a test inserted its steps.
    std::vector<int> knows(int missionId)
    {
        std::vector<int> out;
        CppSQLite3Query q = db.getDb()->execQuery(
            ("SELECT characterKnows FROM GameMissionStep WHERE missionId = " + n(missionId) + " ORDER BY _id;").c_str());
        for (; !q.eof(); q.nextRow()) {
            // A NULL would come back as -99, a level the tests do not use, and so could not pass
            // for a real 0.
            out.push_back(q.getIntField(0, -99));
        }
        return out;
    }
};

// Covers the plain, unjoined read and the full update. Both kinds of quote go through insert and
// update, because a title pasted raw into the SQL text would end the string early.
TEST_F(MissionsTest, RowRoundTripWithQuotesNullStateAndNoRow)
{
    const int id = mission(4, 1, 200, 2, 100, 120, "Captain's \"last\" run");
    // Ids follow on from each other, so the second insert with quotes out of the way must land
    // right after the first.
    EXPECT_EQ(mission(4, 1), id + 1);
    KVEGameMissionModel* m = gamedb::readGameMission(db, id);
    EXPECT_EQ(m->getMissionTitle(), "Captain's \"last\" run");
    EXPECT_EQ(m->getMapZoneStartId(), 2);
    EXPECT_EQ(m->getAcceptState(), 1);
    EXPECT_EQ(m->getName(), "");  // not joined

    m->setMissionTitle("Renamed 'again'");
    m->setRequiresGuest(2);
    EXPECT_EQ(gamedb::updateGameMission(db, m), 1);
    KVEGameMissionModel* back = gamedb::readGameMission(db, id);
    EXPECT_EQ(back->getMissionTitle(), "Renamed 'again'");
    EXPECT_EQ(back->getRequiresGuest(), 2);

    // The two columns have different defaults for NULL: acceptState falls back to 0, the conflict
    // id to -1. Giving both the same default would turn such a mission from accepted into
    // something else.
    exec("UPDATE GameMission SET acceptState = NULL, gameConflictId = NULL WHERE _id = " + n(id) + ";");
    back = gamedb::readGameMission(db, id);
    EXPECT_EQ(back->getAcceptState(), 0);  // reads as accepted
    EXPECT_EQ(back->getGameConflictId(), -1);

    // An unknown id gives a model rather than a null pointer. Callers tell a miss by the id of -1;
    // the other fields keep their empty values, 0 and "".
    KVEGameMissionModel* none = gamedb::readGameMission(db, 999);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getContactId(), 0);
    EXPECT_EQ(none->getMissionTitle(), "");
}

TEST_F(MissionsTest, JoinedReadsDropMissionsWithoutAPlaceAndListOffersInOrder)
{
    const int offerA = mission(4, 1, 200, 3);
    const int accepted = mission(4, 0, 200, 1);
    // Zone -1 matches no map row. The joined reads must lose this mission, yet the read by
    // contact, which does not need the map, must still list it.
    const int nowhere = mission(4, 1, 200, -1);
    const int offerB = mission(4, 1, 200, 2);
    mission(5, 1, 200, 1);

    // Offers come in the order they were inserted, not by zone: offerA lies in zone 3 and still
    // precedes offerB in zone 2. The accepted mission and the one without a place are left out.
    EXPECT_EQ(ids<KVEGameMissionModel>(gamedb::readGameMissionsPending(db, 4)), (std::vector<int>{offerA, offerB}));
    sg::SGArray* all = gamedb::readGameMissions(db);
    // Five missions were written and one has no place, which leaves four. Both states and both
    // contacts are in this list.
    EXPECT_EQ(all->count(), 4u);
    auto* first = static_cast<KVEGameMissionModel*>(all->objectAtIndex(0));
    EXPECT_EQ(first->getId(), offerA);
    EXPECT_EQ(first->getName(), "Zone 3");
    EXPECT_EQ(first->getPlanetName(), "NearWorld");
    EXPECT_EQ(first->getQuadName(), "Near");
    EXPECT_EQ(first->getQuadId(), 2);
    EXPECT_EQ(first->getWorldId(), 1);
    EXPECT_EQ(ids<KVEGameMissionModel>(gamedb::readGameMissionsByContact(db, 4)),
              (std::vector<int>{offerA, accepted, nowhere, offerB}));
}

// The deadline is 120 and the time given 120 - 100 = 20 turns. At turn 140 the mission is 20 turns
// late, which is not more than 20, so it stays; at turn 141 it is 21 late and is listed.
TEST_F(MissionsTest, ExpiryIsPastTheDeadlineByMoreThanTheTimeGiven)
{
    const int id = mission(4, 0, 200, 1, 100, 120);
    // Rows that lack one of the two turns must not turn up as expired at either turn. With a
    // missing turn taken as 0 they would look long overdue by the same sum: 141 - 10 is more than
    // 10.
    exec("INSERT INTO GameMission (contactId, createdTurn, endTurn) VALUES (4, NULL, 10), (4, 10, NULL);");
    struct Case {
        int turn;
        std::vector<int> expired;
    };
    for (const Case& c : {Case{140, {}}, Case{141, {id}}}) {
        SCOPED_TRACE(c.turn);
        EXPECT_EQ(ids<KVEGameMissionModel>(gamedb::readGameMissionsExpired(db, c.turn)), c.expired);
    }
}

TEST_F(MissionsTest, CountsByStateStoryTypeAndRegionSteps)
{
    const int accepted = mission(4, 0, 200, 1);
    mission(4, 0, 5101, 1);
    mission(4, 1, 200, 1);
    const int storyOffer = mission(4, 1, 1100, 1);
    mission(5, 0, 200, 1);
    // Accepted missions of both contacts, whatever their type: 200 and 5101 of contact 4 and 200
    // of contact 5. Asked for contact 4 alone, the next count leaves out type 5101 and gives 1, so
    // the two forms differ in more than the contact.
    EXPECT_EQ(gamedb::countGameMissions(db), 3);
    EXPECT_EQ(gamedb::countGameMissions(db, 4), 1);
    // Contact 4 has two offers, of types 200 and 1100. The plain count skips type 1100 and the one
    // that includes story missions takes it in, hence 1 and 2.
    EXPECT_EQ(gamedb::countGameMissionsPending(db, 4), 1);
    EXPECT_EQ(gamedb::countGameMissionsPendingIncludeStory(db, 4), 2);
    EXPECT_EQ(gamedb::countGameMissionsPending(db, 9), 0);

    step(accepted, 1, 2);
    step(accepted, 2, 2);
    step(accepted, 3, 2);
    step(accepted, 1, 1);
    step(storyOffer, 2, -2);
    step(accepted, 9, 2);  // a zone the map does not have
    // Region 10 holds the level 2 steps in zones 1 and 2. Zone 3 lies in region 20, the level 1
    // step is not current, and zone 9 leads to no region. The pending count finds the one step at
    // -2.
    EXPECT_EQ(gamedb::countGameMissionsByRegion(db, 10), 2);
    EXPECT_EQ(gamedb::countGameMissionsByRegionPending(db, 10), 1);
    EXPECT_EQ(gamedb::countGameMissionsByRegion(db, 30), 0);
    EXPECT_EQ(gamedb::countGameMissionStepsKnownInZone(db, 1), 1);
    // This count goes by the zone id in the step itself and needs no map row, so zone 9 gives 1
    // here although the region counts pass it over.
    EXPECT_EQ(gamedb::countGameMissionStepsKnownInZone(db, 9), 1);
    EXPECT_EQ(gamedb::countGameMissionStepsKnownInZone(db, 4), 0);
}

// Accepting flips the sign of every step's knowledge: the offered steps
// (negated) take their known form, a step already known its negated one,
// and a second run gives the offered signs back.
TEST_F(MissionsTest, AcceptingWritesTheStateGivenAndFlipsEveryStepsKnowledge)
{
    const int id = mission(4, 1);
    step(id, 1, -2);
    step(id, 1, -1);
    step(id, 1, 0);
    step(id, 1, 2);
    EXPECT_EQ(gamedb::updateGameMissionAcceptState(db, id, 0), 1);
    // The result counts rows touched, not values changed: the step at 0 stays 0 when negated and
    // is still one of the four.
    EXPECT_EQ(gamedb::updateGameMissionStepAccepted(db, id), 4);
    EXPECT_EQ(knows(id), (std::vector<int>{2, 1, 0, -2}));
    EXPECT_EQ(gamedb::updateGameMissionStepAccepted(db, id), 4);
    EXPECT_EQ(knows(id), (std::vector<int>{-2, -1, 0, 2}));
    KVEGameMissionModel* m = gamedb::readGameMission(db, id);
    EXPECT_EQ(m->getAcceptState(), 0);
    EXPECT_EQ(m->getMissionTitle(), "Run");
    EXPECT_EQ(gamedb::updateGameMissionAcceptState(db, id, 1), 1);  // the state given is the state written
    EXPECT_EQ(gamedb::readGameMission(db, id)->getAcceptState(), 1);
}

// The returned number is the sum over the four tables: 1 mission, 1 segment, 3 steps and 2 items
// make 7. The other mission's step must survive, which shows that the child rows are picked by
// mission id.
TEST_F(MissionsTest, DeletingAMissionTakesItsStepsSegmentsAndItems)
{
    const int id = mission(4, 0);
    const int other = mission(4, 0);
    const int seg = segment(id);
    for (int i = 0; i < 3; ++i) {
        step(id, 1, 2, seg);
    }
    item(id);
    item(id);
    step(other, 1, 2);
    EXPECT_EQ(gamedb::deleteGameMission(db, id), 7);
    // Deleting a mission that is already gone is not an error; it reports 0 rows.
    EXPECT_EQ(gamedb::deleteGameMission(db, id), 0);
    EXPECT_EQ(gamedb::countGameMissionStep(db, other), 1);
    EXPECT_EQ(gamedb::readGameMission(db, other)->getId(), other);
}

TEST_F(MissionsTest, AFailureHalfWayThroughADeleteLeavesTheMissionWhole)
{
    const int id = mission(4, 0);
    segment(id);
    step(id, 1, 2);
    item(id);
    // ABORT undoes just the statement that failed. Rows removed by earlier statements of the same
    // delete come back only if the delete as a whole is rolled back, which the three checks after
    // the throw look for.
    exec("CREATE TEMP TRIGGER refuseItems BEFORE DELETE ON GameMissionItem BEGIN SELECT RAISE(ABORT, 'item held'); "
         "END;");
    EXPECT_THROW(gamedb::deleteGameMission(db, id), CppSQLite3Exception);
    EXPECT_EQ(gamedb::countGameMissionStep(db, id), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionSegment;"), 1);
    EXPECT_EQ(gamedb::readGameMission(db, id)->getId(), id);
    exec("DROP TRIGGER refuseItems;");
    // With the trigger gone the same call succeeds on the same connection, so the failed attempt
    // left nothing behind that blocks a later delete: mission, segment, step and item make 4.
    EXPECT_EQ(gamedb::deleteGameMission(db, id), 4);
}

// A call by type removes one mission whole, whichever the database meets
// first; the next call removes the next, and the calls after that find none.
TEST_F(MissionsTest, DeletingByTypeTakesOneMissionOfTheTypeWholePerCall)
{
    const int first = mission(4, 0, 5310);
    const int second = mission(5, 1, 5310);
    const int keep = mission(4, 0, 5311);
    step(first, 1, 2);
    step(second, 1, -2);
    item(second);
    step(keep, 1, 2);
    // A read of a missing mission gives id -1, so comparing the id with the one asked for tells
    // whether the row exists.
    const auto present = [&](int id) { return gamedb::readGameMission(db, id)->getId() == id; };
    const int removedFirst = gamedb::deleteGameMissionByType(db, 5310);
    ASSERT_NE(present(first), present(second)) << "one call must remove exactly one of the two";
    // The two missions differ in size so that the count reveals which one went: the first is a
    // mission with a step, 2 rows, the second has an item as well, 3 rows. Whichever goes first,
    // both calls add up to 5.
    EXPECT_EQ(removedFirst, present(first) ? 3 : 2);
    const int removedSecond = gamedb::deleteGameMissionByType(db, 5310);
    EXPECT_EQ(removedFirst + removedSecond, 5);
    EXPECT_FALSE(present(first));
    EXPECT_FALSE(present(second));
    EXPECT_EQ(gamedb::deleteGameMissionByType(db, 5310), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionItem;"), 0);
    EXPECT_EQ(gamedb::countGameMissionStep(db, keep), 1);

    const int offered = mission(4, 1, 6020);
    const int offeredToo = mission(5, 1, 6020);
    const int taken = mission(4, 0, 6020);
    step(offered, 1, -2);
    step(offeredToo, 1, -2);
    step(taken, 1, 2);
    // Each offer is a mission row and a step, 2 rows per call. The accepted mission of the same
    // type must not be touched, even once the offers have run out and the call returns 0.
    EXPECT_EQ(gamedb::deleteGameMissionPendingByType(db, 6020), 2);
    EXPECT_NE(present(offered), present(offeredToo));
    EXPECT_EQ(gamedb::deleteGameMissionPendingByType(db, 6020), 2);
    EXPECT_FALSE(present(offered));
    EXPECT_FALSE(present(offeredToo));
    EXPECT_EQ(gamedb::deleteGameMissionPendingByType(db, 6020), 0);
    EXPECT_TRUE(present(taken));
    EXPECT_EQ(gamedb::countGameMissionStep(db, taken), 1);
}

// Sets out which levels each reader lets through. Zone, planet and contact reads return level 2
// alone, while the mission and status reads take a lowest level and return that level and above:
// from 0 gives 0, 1 and 2, and from -2 the offered steps join in.
TEST_F(MissionsTest, StepReadersByKnowledgeLevel)
{
    const int accepted = mission(4, 0);
    const int offered = mission(4, 1);
    const int current = step(accepted, 1, 2);
    const int known = step(accepted, 2, 1);
    const int elsewhere = step(accepted, 3, 2);
    const int offerFirst = step(offered, 1, -2);
    const int offerHidden = step(offered, 1, 0);
    struct Case {
        const char* what;
        sg::SGArray* steps;
        std::vector<int> expected;
    };
    for (const Case& c : {
             Case{"zone 1", gamedb::readGameMissionSteps(db, 1), {current}},
             Case{"zone 2 holds only a known step", gamedb::readGameMissionSteps(db, 2), {}},
             Case{
                 "mission from 1", gamedb::readGameMissionStepsByMission(db, accepted, 1), {current, known, elsewhere}},
             Case{"offer from -2", gamedb::readGameMissionStepsByMission(db, offered, -2), {offerFirst, offerHidden}},
             Case{"offer from 0", gamedb::readGameMissionStepsByMission(db, offered, 0), {offerHidden}},
             Case{"planet 100", gamedb::readGameMissionStepsByPlanet(db, 100), {current}},
             Case{"planet 200", gamedb::readGameMissionStepsByPlanet(db, 200), {elsewhere}},
             Case{"status -3",
                  gamedb::readGameMissionStepsByStatus(db, -3),
                  {current, known, elsewhere, offerFirst, offerHidden}},
             Case{"status 0", gamedb::readGameMissionStepsByStatus(db, 0), {current, known, elsewhere, offerHidden}},
             Case{"contact", gamedb::readGameMissionStepsByContact(db, 7), {current, elsewhere}},
             Case{"all", gamedb::readGameMissionStepsAll(db), {current, known, elsewhere, offerFirst, offerHidden}},
             Case{"all again",
                  gamedb::readGameMissionStepsAll(db),
                  {current, known, elsewhere, offerFirst, offerHidden}},
         }) {
        // The lists are compared in order, so a reader that returns the right steps in another
        // order fails too.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ids<KVEGameMissionStepModel>(c.steps), c.expected);
    }
    auto* joined =
        static_cast<KVEGameMissionStepModel*>(gamedb::readGameMissionStepsByPlanet(db, 200)->objectAtIndex(0));
    EXPECT_EQ(joined->getName(), "Zone 3");
    EXPECT_EQ(joined->getPlanetName(), "NearWorld");
    EXPECT_EQ(joined->getQuadName(), "Near");
    EXPECT_EQ(joined->getQuadId(), 2);
    // End turn and type are not set on the step; they come from its mission's row, where the
    // helper's defaults are 120 and 200.
    EXPECT_EQ(joined->getEndTurn(), 120);
    EXPECT_EQ(joined->getMissionType(), 200);
    EXPECT_EQ(joined->getCounterValue(), 0);  // stored, never read
    // The step table was read in full twice above, and the count under this name must still be 0.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameMissionStepsAll"), 0);
}

TEST_F(MissionsTest, SingleStepReadsByActionAndPlace)
{
    const int id = mission(4, 0);
    const int expedition = step(id, 2, 2, 0, 17);
    step(id, 2, 2, 0, 17);
    step(id, 1, 1, 0, 17);
    const int patrol = step(id, 1, 2, 0, 10);
    const int stray = step(id, 9, 2, 0, 13024);  // its zone is not on the map
    // The number passed is a zone, not an action. In zone 2 two current steps share action 17 and
    // the first inserted wins; zone 1 has that action only on a level 1 step, so the read finds
    // nothing.
    EXPECT_EQ(gamedb::readGameMissionStepByActionId(db, 2)->getId(), expedition);
    EXPECT_EQ(gamedb::readGameMissionStepByActionId(db, 1)->getId(), -1);
    EXPECT_EQ(gamedb::readGameMissionStepByActionIdAndPlanet(db, 100, 10)->getId(), patrol);
    EXPECT_EQ(gamedb::readGameMissionStepByActionIdAndPlanet(db, 200, 10)->getId(), -1);
    // The step with this action exists, but the read joins the map and zone 9 is not on it, so the
    // result is the empty model. The plain read by id below does find it.
    KVEGameMissionStepModel* none = gamedb::readGameMissionStepSingle(db, 13024);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getMissionActionId(), 0);
    EXPECT_EQ(none->getStepTitle(), "");
    KVEGameMissionStepModel* plain = gamedb::readGameMissionStep(db, stray);
    EXPECT_EQ(plain->getMissionActionId(), 13024);
    EXPECT_EQ(plain->getName(), "");

    exec("UPDATE GameMissionStep SET stepTitle = NULL, altId = NULL WHERE _id = " + n(patrol) + ";");
    KVEGameMissionStepModel* nulls = gamedb::readGameMissionStep(db, patrol);
    EXPECT_EQ(nulls->getStepTitle(), "");
    EXPECT_EQ(nulls->getAltId(), -1);
    // The step goes with its mission although its zone is not on the map, so the delete cannot be
    // relying on the joined read to find steps.
    gamedb::deleteGameMission(db, id);
    EXPECT_EQ(gamedb::readGameMissionStep(db, stray)->getId(), -1);
}

// The update writes the action, knowledge, payment and win block, and leaves title, segment, zone
// and counter as inserted. A caller that changes one of the latter on the model must not expect it
// to be saved.
TEST_F(MissionsTest, StepUpdateWritesOnlyItsColumnsAndTitlesSurviveQuotes)
{
    const int id = mission(4, 0);
    KVEGameMissionStepModel* s = stepModel(id, 1, 1, 3, 18, 500);
    s->setStepTitle("Meet O'Hara");
    s->setId(gamedb::insertGameMissionStep(db, s));
    s->setMissionActionId(17);
    s->setCharacterKnows(2);
    s->setPayment(650);
    s->setWinBlockId(11);
    s->setStepTitle("changed");
    s->setMissionSegmentId(8);
    s->setMapZoneId(3);
    EXPECT_EQ(gamedb::updateGameMissionStep(db, s), 1);
    KVEGameMissionStepModel* back = gamedb::readGameMissionStep(db, s->getId());
    EXPECT_EQ(back->getMissionActionId(), 17);
    EXPECT_EQ(back->getCharacterKnows(), 2);
    EXPECT_EQ(back->getPayment(), 650);
    EXPECT_EQ(back->getWinBlockId(), 11);
    EXPECT_EQ(back->getStepTitle(), "Meet O'Hara");
    EXPECT_EQ(back->getMissionSegmentId(), 3);
    EXPECT_EQ(back->getMapZoneId(), 1);
    // Asked with plain SQL because the reader gives 0 for this column. An update that wrote back a
    // model read earlier would otherwise wipe the 55 unnoticed.
    EXPECT_EQ(scalar("SELECT counterValue FROM GameMissionStep;"), 55);
}

// All four steps count as updated, the one with a NULL payment included; it stays NULL and reads
// as -1. As a float, 1.15 is slightly below 1.15, so a bare product of 1500 would come to just
// under 1725 and be cut to 1724.
TEST_F(MissionsTest, PriceIncreaseMultipliesEveryStepOfTheMission)
{
    const int id = mission(4, 0);
    const int other = mission(4, 0);
    const int a = step(id, 1, 2, 0, 1, 1000);
    const int b = step(id, 1, 2, 0, 1, 1005);
    const int c = step(id, 1, 2, 0, 1, 0);
    exec("UPDATE GameMissionStep SET payment = NULL WHERE _id = " + n(c) + ";");
    const int e = step(id, 1, 2, 0, 1, 1500);
    const int d = step(other, 1, 2, 0, 1, 101);
    EXPECT_EQ(gamedb::updateGameMissionStepIncreasePrice(db, id, 1.15f), 4);
    EXPECT_EQ(gamedb::readGameMissionStep(db, a)->getPayment(), 1150);
    EXPECT_EQ(gamedb::readGameMissionStep(db, b)->getPayment(), 1155);  // of 1155.75
    EXPECT_EQ(gamedb::readGameMissionStep(db, e)->getPayment(), 1725) << "no credit lost to the rounding";
    // The reader would show 1725 for a stored 1725.0 as well, so the storage type has to be asked
    // of the database.
    EXPECT_EQ(scalar("SELECT typeof(payment) = 'integer' FROM GameMissionStep WHERE _id = " + n(e) + ";"), 1)
        << "stored as a whole number";
    EXPECT_EQ(gamedb::readGameMissionStep(db, c)->getPayment(), -1);
    EXPECT_EQ(gamedb::updateGameMissionStepIncreasePrice(db, other, 1.5f), 1);
    // 101 times 1.5 is 151.5, and the reader drops the half.
    EXPECT_EQ(gamedb::readGameMissionStep(db, d)->getPayment(), 151);
    EXPECT_EQ(gamedb::updateGameMissionStepIncreasePrice(db, 999, 1.22f), 0);
}

// A raise reads as the whole part of the payment times the factor taken at
// six decimals, whatever the float's last bits: no credit lost to rounding.
TEST_F(MissionsTest, ARaisedPaymentReadsAsTheWholePartOfTheExactProduct)
{
    for (const float factor : {1.15f, 1.22f, 1.1f, 1.5f, 1.37f, 1.03f}) {
        for (const int payment : {1, 99, 1000, 1500, 1999, 20000, 123457, -400}) {
            SCOPED_TRACE(testing::Message() << payment << " x " << factor);
            // A new mission for each pair, because a raise touches every step of its mission and
            // would otherwise multiply the payments of earlier rounds again.
            const int id = mission(4, 0);
            const int s = step(id, 1, 2, 0, 1, payment);
            gamedb::updateGameMissionStepIncreasePrice(db, id, factor);
            // Rounding to millionths removes the float's error: 1.15f becomes 1150000. The product
            // needs 64 bits, as 1999 times 1150000 is already past the range of an int; divided
            // again it gives 2298.
            const long long millionths = std::llround(static_cast<double>(factor) * 1000000.0);
            EXPECT_EQ(gamedb::readGameMissionStep(db, s)->getPayment(),
                      static_cast<int>(static_cast<long long>(payment) * millionths / 1000000));
        }
    }
}

// Raises in a row multiply what the last one stored, its fraction with it;
// only the readers drop the fraction. A save that holds a payment with a
// fraction (as the raise before it stored it) is raised the same way.
TEST_F(MissionsTest, RaisesInARowKeepTheFractionBetweenThem)
{
    // The first two rows fail if the fraction is cut between raises. 1005 x 1.22 is 1226.1, and x
    // 1.15 gives 1410.015, read as 1410; from a cut 1226 it would be 1409. The last row starts at
    // that stored 1226.1. Payments are SQL text because the step helper takes whole numbers only.
    const struct {
        const char* stored;
        std::vector<float> factors;
        int reads;
    } cases[] = {
        {"1005", {1.22f, 1.15f}, 1410},
        {"999", {1.22f, 1.15f}, 1401},
        {"1500", {1.15f, 1.15f}, 1983},
        {"1000", {1.1f, 1.1f, 1.1f}, 1331},
        {"1226.1", {1.15f}, 1410},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const int id = mission(4, 0);
        const int s = step(id, 1, 2, 0, 1, 0);
        exec(std::string("UPDATE GameMissionStep SET payment = ") + c.stored + " WHERE _id = " + n(s) + ";");
        for (const float factor : c.factors) {
            EXPECT_EQ(gamedb::updateGameMissionStepIncreasePrice(db, id, factor), 1);
        }
        EXPECT_EQ(gamedb::readGameMissionStep(db, s)->getPayment(), c.reads);
    }
}

// The two forms of the delete differ only in their arguments: a mission and a segment remove the
// steps of that segment, a single number is a step id. Leaving out an argument still compiles and
// deletes something else.
TEST_F(MissionsTest, StepsAreDeletedBySegmentOrIdAndCounted)
{
    const int id = mission(4, 0);
    const int single = step(id, 1, 2, 5);
    step(id, 1, 2, 6);
    step(id, 1, 2, 6);
    EXPECT_EQ(gamedb::deleteGameMissionStep(db, id, 7), 0);
    EXPECT_EQ(gamedb::deleteGameMissionStep(db, id, 6), 2);
    EXPECT_EQ(gamedb::countGameMissionStep(db, id), 1);
    EXPECT_EQ(gamedb::deleteGameMissionStep(db, single), 1);
    EXPECT_EQ(gamedb::countGameMissionStep(db, id), 0);
    EXPECT_EQ(gamedb::countGameMissionStep(db, 999), 0);
}

// The next segment has to be looked up among the mission's own segments. Counting up from a1 lands
// on b1, which belongs to mission b, so the read of a1 + 1 for mission a is empty while a2 is the
// true successor.
TEST_F(MissionsTest, NextSegmentIsTheMissionsOwnEvenWhenIdsInterleave)
{
    const int a = mission(4, 0);
    const int b = mission(5, 0);
    const int a1 = segment(a);
    const int b1 = segment(b);  // written between a's two segments
    const int a2 = segment(a);
    step(a, 1, 2, a1);
    step(b, 1, 2, b1);
    const int a2Step = step(a, 2, 1, a2);
    EXPECT_EQ(gamedb::readGameMissionStepSegment(db, a, a1 + 1)->count(), 0u);
    EXPECT_EQ(ids<KVEGameMissionStepModel>(gamedb::readGameMissionStepsNextSegment(db, a, a1)),
              (std::vector<int>{a2Step}));
    EXPECT_EQ(gamedb::readGameMissionStepsNextSegment(db, a, a2)->count(), 0u);
    // Mission b has no second segment. The higher id a2 exists but belongs to mission a, and must
    // not be taken for it.
    EXPECT_EQ(gamedb::readGameMissionStepsNextSegment(db, b, b1)->count(), 0u);
}

}  // namespace
