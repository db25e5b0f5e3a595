/*
 * Checks the post codes that close old threads, let 2520 turns pass at once, hide cargo, set
 * ambushes and place a contact. A test stores blocks, quest states and game states with SQL, runs
 * a code and looks at what is left or added. Game states are the memory the codes work from: 4102
 * holds a contact's row id, 4231 a faction and 4235 a zone, and several tests cover a state that
 * is absent or names a row that does not exist.
 */
#include <gtest/gtest.h>

#include <set>

#include "Classes/storyengine/LateArcFixture.h"
#include "models/crew/KVECharacterRankModel.h"
#include "rules/KVRandom.h"

namespace {

using storytest::LateArcTest;

class ArcTimeSkipTest : public LateArcTest {
protected:
    // Turn 2000 lies well after the current turn 1000, and region -1 names no region, so the
    // blocks simply wait to be cancelled.
    void schedule(std::initializer_list<int> blocks)
    {
        for (int block : blocks) {
            exec("INSERT INTO GameBlock (blockId, regionId, turn) VALUES (" + n(block) + ", -1, 2000);");
        }
    }
    void quest(int type) { exec("INSERT INTO QuestState (stateType, gameTurn) VALUES (" + n(type) + ", 2000);"); }
    void putState(int type, int value)
    {
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + n(type) + ", " + n(value) + ");");
    }
};

TEST_F(ArcTimeSkipTest, ClosingTheThreadsKeepsTheOldFriendsGoodWill)
{
    const int friendId = contact(2, 4, 110, 30, 40, 900, 1, -20);
    putState(4102, friendId);
    // Fifteen blocks: the first five go with code 4105, the next six with 4106 and the next three
    // with 4109. 9999 belongs to none of them, so the counts fall to 10, 4 and 1.
    schedule({4105, 4106, 4107, 4111, 4118, 4148, 4149, 4150, 4151, 4142, 4160, 4161, 4171, 4162, 9999});
    quest(4100);
    quest(4102);
    quest(4103);

    run(4105);
    // The floor is 5: a reputation of -20 is lifted to it, while the 7 set further down is left
    // alone.
    EXPECT_EQ(column("contactRep", friendId), 5) << "raised to the floor";
    EXPECT_EQ(count("GameBlock", "blockId IN (4105, 4106, 4107, 4111, 4118)"), 0);
    EXPECT_EQ(count("QuestState", "stateType = 4100"), 0);
    EXPECT_EQ(count("GameBlock"), 10);

    exec("UPDATE GameContact SET contactRep = 7;");
    run(4106);
    EXPECT_EQ(column("contactRep", friendId), 7) << "above the floor it stays";
    EXPECT_EQ(count("GameBlock", "blockId IN (4148, 4149, 4150, 4151, 4142, 4160)"), 0);
    EXPECT_EQ(count("QuestState", "stateType = 4102"), 0);

    run(4109);
    EXPECT_EQ(count("GameBlock"), 1) << "only the block of another thread is left";
    EXPECT_EQ(count("QuestState"), 0);
}

TEST_F(ArcTimeSkipTest, AFloorForAContactThatIsGoneIsSkipped)
{
    // No contact has row id 777, so there is nobody to lift to the floor; the code must neither
    // fail nor create one.
    putState(4102, 777);
    schedule({4105});
    EXPECT_TRUE(run(4105));
    EXPECT_EQ(count("GameContact"), 0);
    EXPECT_EQ(count("GameBlock"), 0) << "the cancellations still run";
}

TEST_F(ArcTimeSkipTest, FiveYearsPassWithTheGalaxyMovingOn)
{
    const int friendId = contact(2, 4, 110, 30, 40, 900, 1, 0);
    putState(4102, friendId);
    quest(4103);
    std::set<int> ends;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Rank, update counter and turn are put back for each seed, so that the six runs start
        // alike and differ in their draws alone.
        host.getCharacterRank(4)->setRep(-40);
        host.galaxyUpdates = 0;
        gameData->setTurn(1000);
        setRandomState(seed);
        run(4110);
        EXPECT_EQ(gameData->getTurn(), 1000 + 2520);
        EXPECT_GE(host.galaxyUpdates, 9);
        EXPECT_LE(host.galaxyUpdates, 17);
        ends.insert(rep(4));
    }
    for (int end : ends) {
        // The rank of faction 4, the friend's faction, moves up from -40 by 0, 5 or 10.
        EXPECT_TRUE(end == -40 || end == -35 || end == -30) << end;
    }
    EXPECT_EQ(count("QuestState"), 0);
}

TEST_F(ArcTimeSkipTest, CachesAreHiddenInTheShipsZoneOrZoneZero)
{
    run(4208);
    run(4209);
    const auto rows = intRows("SELECT mapZoneId, cargoTypeId, cargoFactionId, cargoCost, createdTurn, cargoCount "
                              "FROM StashCargo ORDER BY _id;");
    ASSERT_EQ(rows.size(), 2u);
    // The drawn amount is selected last so that it can be cut off here and the fixed columns
    // compared in one go.
    EXPECT_EQ(std::vector<int>(rows[0].begin(), rows[0].end() - 1), (std::vector<int>{110, 51, 50, 0, 1000}));
    EXPECT_GE(rows[0][5], 87);
    EXPECT_LE(rows[0][5], 136);
    EXPECT_GE(rows[1][5], 41);
    EXPECT_LE(rows[1][5], 60);

    landAt(0);
    run(4208);
    run(4209);
    EXPECT_EQ(count("StashCargo", "mapZoneId = 0 AND cargoTypeId = 51 AND cargoFactionId = 50"), 2)
        << "in no zone the caches go to zone 0";
}

TEST_F(ArcTimeSkipTest, TheAmbushSetsTwoShipsOfTheStoredFaction)
{
    putState(4231, 6);
    run(4220);
    const auto fights = intRows("SELECT combatType, combatState, combatRange, hostilityIndex, combatFactionId, aiType, "
                                "winBlockId, drawBlockId, lossBlockId FROM GameCombatPending ORDER BY _id;");
    ASSERT_EQ(fights.size(), 2u);
    // The first fight carries the blocks that continue the story: 4226 for a win, 4227 for a draw
    // or a loss. The second has 0 in all three.
    EXPECT_EQ(fights[0], (std::vector<int>{1, 0, 5, -5, 6, 4, 4226, 4227, 4227}));
    EXPECT_EQ(fights[1], (std::vector<int>{1, 0, 5, -5, 6, 4, 0, 0, 0}));
    // Two matching ships mean that the fights refer to two different ship rows.
    EXPECT_EQ(count("GameShip", "_id IN (SELECT combatShipId FROM GameCombatPending)"), 2);
    const auto cache = intRows("SELECT mapZoneId, cargoTypeId, cargoCount FROM StashCargo;");
    ASSERT_EQ(cache.size(), 1u);
    // The cargo lies in zone 111, not in zone 110 where the ship is.
    EXPECT_EQ(cache[0][0], 111);
    EXPECT_EQ(cache[0][1], 47);
    EXPECT_GE(cache[0][2], 41);
    EXPECT_LE(cache[0][2], 48);

    run(4221);
    EXPECT_EQ(count("GameCombatPending"), 4);
    EXPECT_EQ(count("StashCargo"), 1) << "only the first ambush hides cargo";

    run(4223);
    EXPECT_EQ(rep(6), 20);
}

TEST_F(ArcTimeSkipTest, WithoutAStoredFactionEachAmbushDrawsOne)
{
    run(4221);
    const auto factions = intRows("SELECT DISTINCT combatFactionId FROM GameCombatPending;");
    // One distinct faction over two fights shows that the draw is made once per ambush and not
    // once per ship.
    ASSERT_EQ(factions.size(), 1u) << "both ships of one faction";
    EXPECT_GE(factions[0][0], 1);
    EXPECT_LE(factions[0][0], 9);
}

TEST_F(ArcTimeSkipTest, TheNeededContactIsPlacedKnownInTheStoredZone)
{
    putState(4234, 2);
    putState(4235, 112);
    // The row is made beforehand, unknown and with low scores, and its id is given to the host as
    // the next contact. The changes made by 4222 can then be read from this row.
    host.nextContactId = contact(1, 2, 112, 10, 10, 1000, 0);
    run(4222);
    EXPECT_EQ(host.contactsCreated, (std::vector<std::vector<int>>{{1, 2, 112}}));
    EXPECT_EQ(intRows("SELECT faceId, contactRep, influenceScore, influenceScoreMax, characterKnows FROM "
                      "GameContact;"),
              (std::vector<std::vector<int>>{{2, 42, 48, 72, 1}}));

    // A stored zone the map lacks, or no stored zone with the ship in none:
    // the contact is placed there all the same.
    struct Case {
        int storedZone;  // 0: no game state 4235
        int landedZone;
        int placedIn;
    };
    for (const Case& c : {Case{999, 110, 999}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.placedIn);
        host.contactsCreated.clear();
        // Removes the zone stored by the case before; with storedZone 0 the code has to fall back
        // on the ship's zone.
        exec("DELETE FROM GameState WHERE stateType = 4235;");
        if (c.storedZone != 0) {
            putState(4235, c.storedZone);
        }
        landAt(c.landedZone);
        run(4222);
        EXPECT_EQ(host.contactsCreated, (std::vector<std::vector<int>>{{1, 2, c.placedIn}}));
    }
}

TEST_F(ArcTimeSkipTest, TheMissionIsWithdrawn)
{
    mission(4200);
    // A neighbouring type that has to survive, which shows that the withdrawal goes by mission
    // type.
    mission(4201);
    run(4207);
    EXPECT_EQ(intRows("SELECT missionType FROM GameMission;"), (std::vector<std::vector<int>>{{4201}}));
}

}  // namespace
