/*
 * Runs the post codes of one story arc and checks the rows, score counts and money they leave
 * behind. Each test sets up a position in the galaxy, calls run with a code and reads the result
 * back through SQL or the recording host. Code 2201 brings in story contact 2202, and needs the
 * ship in a zone to do so. Rows and host records pile up within a test, so many expected counts
 * are running totals.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryArcGalaxy.h"
#include "rules/KVRandom.h"

namespace {

class ArcCrewFightsTest : public arcgalaxy::StoryArcTest {
protected:
    // The highest _id stands for the latest insert, so a read straight after a run describes the
    // fight that run staged. The column name is pasted into the SQL as it is.
    int newestPending(const std::string& column)
    {
        return scalar("SELECT " + column + " FROM GameCombatPending ORDER BY _id DESC LIMIT 1;");
    }
    // The inner select gives NULL while a type has no row yet; COALESCE turns that into 0, so a
    // score can be compared before its first count.
    int score(int type)
    {
        return scalar("SELECT COALESCE((SELECT scoreValue FROM GameScore WHERE scoreType = " + n(type) + "), 0);");
    }
};

TEST_F(ArcCrewFightsTest, ThePitMasterArrivesOnceInTheShipsZone)
{
    undock();
    run(2201);
    EXPECT_EQ(storyContactRows(2202), 0) << "in no zone nothing happens";
    EXPECT_EQ(questRows(2200), 0);

    dockAtShipZone();
    setRandomState(7);
    run(2201);
    // The repeated run must find the contact already there: the row count below stays at 1.
    run(2201);
    ASSERT_EQ(storyContactRows(2202), 1);
    const int id = storyContact(2202, "_id");
    EXPECT_EQ(storyContact(2202, "contactId"), 46);
    EXPECT_EQ(storyContact(2202, "createdTurn"), 1000);
    EXPECT_EQ(storyContact(2202, "contactRep"), 5);
    EXPECT_EQ(storyContact(2202, "characterKnows"), 1);
    EXPECT_EQ(storyContact(2202, "influenceScore"), 38);
    EXPECT_EQ(storyContact(2202, "faceId"), 2202);
    EXPECT_EQ(storyContact(2202, "factionId"), 3);
    EXPECT_EQ(storyContact(2202, "mapZoneId"), kShipZone);
    const std::string traits = traitsOf(id);
    // Only the length is compared, 19 characters, so the last three traits may differ in number or
    // order as long as they fill the same space; the first is pinned by value.
    ASSERT_EQ(traits.size(), std::string("12:1 16:0 50:0 49:0").size());
    EXPECT_EQ(traits.substr(0, 5), "12:1 ");
    EXPECT_EQ(contactBlockRows(2201, id), 1);
    EXPECT_EQ(questRows(2200), 1);
    // The turn is 1000 here, as createdTurn shows, so the quest is stored 2040 turns ahead.
    EXPECT_EQ(questTurn(2200), 3040);

    run(2203);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockContact WHERE blockId = 2201;"), 0);
}

TEST_F(ArcCrewFightsTest, EachFightWritesAPendingCrewCombatAndCountsIt)
{
    struct Case {
        int code;
        int row;
    };
    // The data row is not a fixed offset from the code: 2224 uses row 24, but 2233 uses row 25.
    // Each pair has to be listed.
    const Case cases[] = {{2219, 19}, {2220, 20}, {2224, 24}, {2233, 25}, {2235, 27}, {2236, 28}};
    int fights = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        run(c.code);
        ++fights;
        // The expected values are read from the same data row the fight uses, so a change in the
        // game data does not break the test.
        const std::string row = "FROM data.BlockCrewCombat WHERE _id = " + n(c.row);
        EXPECT_EQ(newestPending("combatType"), 2);
        EXPECT_EQ(newestPending("combatTurn"), 1);
        EXPECT_EQ(newestPending("missionStepId"), 0);
        EXPECT_EQ(newestPending("combatFactionId"), scalar("SELECT factionId " + row + ";"));
        EXPECT_EQ(newestPending("aiType"), scalar("SELECT crewTypeId " + row + ";"));
        EXPECT_EQ(newestPending("winBlockId"), scalar("SELECT winBlockId " + row + ";"));
        const int pendingId = newestPending("_id");
        EXPECT_GT(scalar("SELECT COUNT(*) FROM GameCombatCharacter WHERE gameCombatPendingId = " + n(pendingId) + ";"),
                  0)
            << "the opposing crew stands ready";
        EXPECT_EQ(score(19), fights);
        // This relies on the order of the cases: 2219 runs before 2220 and sees 0, and the later
        // codes leave the 1 untouched.
        EXPECT_EQ(score(31), c.code >= 2220 ? 1 : 0) << "only code 2220 counts apart";
    }
    EXPECT_EQ(host.scores.back(), (std::pair<int, int>{19, 6}));
}

TEST_F(ArcCrewFightsTest, PursesPayByTheFirstStateSetAndTheContactGainsStanding)
{
    struct Case {
        int code;
        std::vector<int> states;
        int paid;
    };
    // With both 2207 and 2208 set the purse is 60000, not the sum of 190000. State 2207 belongs to
    // code 2225 and pays nothing under 2229.
    const Case cases[] = {
        {2225, {2207, 2208}, 60000}, {2225, {2208}, 130000}, {2225, {}, 0},
        {2229, {2215}, 60000},       {2229, {2216}, 130000}, {2229, {2207}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A state left from the case before would win again: with 2207 still set, the second case
        // would pay 60000 instead of 130000.
        exec("DELETE FROM GameState;");
        for (int state : c.states) {
            db.insertGameState(state, 1);
        }
        const int before = gameData->getMoney();
        run(c.code);
        EXPECT_EQ(gameData->getMoney() - before, c.paid) << "paid without contact 2202 too";
    }

    dockAtShipZone();
    run(2201);
    const int rep = storyContact(2202, "contactRep");
    const int influence = storyContact(2202, "influenceScore");
    for (int code : {2225, 2226, 2227, 2228, 2229, 2230}) {
        run(code);
    }
    EXPECT_EQ(storyContact(2202, "contactRep"), rep + 60);
    EXPECT_GT(storyContact(2202, "influenceScore"), influence);
}

TEST_F(ArcCrewFightsTest, WithdrawnMissionsAreThoseOfTheFourTypes)
{
    for (int type : {2209, 2210, 2211, 2212, 2213, 2214}) {
        mission(type);
    }
    run(2204);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMission;"), 2);
    // One mission of each of six types went in; with 2209 and 2214 as the two left, 2210 to 2213
    // are the ones withdrawn.
    EXPECT_EQ(missions(2209) + missions(2214), 2);
}

TEST_F(ArcCrewFightsTest, TwoFightersArePlacedKnownAtZonesOfTheirFactions)
{
    // The recording host hands out ids 1000 and 1001; the rows stand ready.
    for (int id : {1000, 1001}) {
        exec("INSERT INTO GameContact (_id, contactId, characterKnows, storyContactId, mapZoneId) VALUES (" + n(id) +
             ", 38, 0, 0, " + n(kShipZone) + ");");
    }
    run(2237);
    ASSERT_EQ(host.contactsCreated.size(), 2u);
    for (const std::vector<int>& made : host.contactsCreated) {
        EXPECT_EQ(made[0], 38);
        // In each record the second value is the faction and the third the zone, so the zone is
        // checked against whichever faction was chosen.
        EXPECT_EQ(made[2], factionZone(made[1]));
    }
    EXPECT_EQ(scalar("SELECT SUM(characterKnows) FROM GameContact WHERE _id IN (1000, 1001);"), 2);

    // With no zone to be found no contact is placed.
    emptyGalaxy();
    run(2237);
    // The list is not cleared between the runs, so a size still at 2 means the second run added
    // nobody.
    EXPECT_EQ(host.contactsCreated.size(), 2u);
}

TEST_F(ArcCrewFightsTest, CodesOutsideTheArcAreNotCarried)
{
    for (int code : {2200, 2202, 2205, 2218, 2231, 2232, 2238}) {
        EXPECT_FALSE(arcs.applyArcPostCode(code, 0)) << code;
    }
}

}  // namespace
