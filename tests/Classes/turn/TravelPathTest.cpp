/*
 * Checks how a course through the quadrants is laid, stored and kept up to date. A small map of
 * known gates replaces the shipped one; the tests then call the turn processor and read
 * GamePathStep back in row order, since those rows are the course. The fixture's currentQuadrant
 * is where a course begins unless a start is given. Gate jumps are tested on the same map, for
 * what they do to the course, the ship, the host and old market rows.
 */
#include <gtest/gtest.h>

#include "Classes/turn/TurnFixture.h"

namespace {

// Quadrants 1-2-3-4 in a row through open gates, 5 joined to 4 only through
// a closed gate, 6 alone; world rows name worlds by their slot.
class TurnPathTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        // Has to come first: it opens the save and its transaction, which the statements below
        // write into.
        TurnTest::SetUp();
        exec("DELETE FROM map.MapQuadrant; DELETE FROM map.MapGate;");
        for (int id = 1; id <= 6; ++id) {
            // Region and quadrant ids are equal, so a test can read GameData.regionId as the
            // quadrant that was entered.
            exec("INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES (" + std::to_string(id) +
                 ", 'Q" + std::to_string(id) + "', " + std::to_string(id) + ", 1, 1);");
        }
        gate(1, 2, 1);
        // Stored as 3 to 2 although the courses below also cross from 2 to 3: a gate works both
        // ways, whichever end its row names first.
        gate(3, 2, 1);
        gate(3, 4, 1);
        gate(4, 5, 0);
    }
    void gate(int a, int b, int active)
    {
        exec("INSERT INTO map.MapGate (quadrant1_id, quadrant2_id, active) VALUES (" + std::to_string(a) + ", " +
             std::to_string(b) + ", " + std::to_string(active) + ");");
    }
    std::vector<std::vector<int>> pathRows() { return intRows("SELECT quadrantId, worldId FROM GamePathStep ORDER BY _id;"); }
};

TEST_F(TurnPathTest, PathCases)
{
    // A start of 0 means the current quadrant, 1 here. The expected number counts the quadrants on
    // the way including the start, which gets no row: 1 to 4 gives 4 and three rows. A world adds
    // a row but no count; -1 means no way.
    struct Case {
        const char* name;
        int target;
        int world;
        int start;
        int expected;
        std::vector<std::vector<int>> rows;
    };
    const Case cases[] = {
        {"start equals target", 1, 0, 0, 1, {}},
        {"start equals target with a world", 1, 7, 0, 1, {{0, 7}}},
        {"three hops", 4, 0, 0, 4, {{2, 0}, {3, 0}, {4, 0}}},
        {"three hops and a world row", 4, 9, 0, 4, {{2, 0}, {3, 0}, {4, 0}, {0, 9}}},
        {"a start given overrides the current quadrant", 1, 0, 3, 3, {{2, 0}, {1, 0}}},
        {"behind a closed gate", 5, 3, 0, -1, {}},
        {"no gate at all", 6, 0, 0, -1, {}},
        {"no quadrant has the id", 0, 0, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover row that must vanish in every case, even when no course is found.
        exec("INSERT INTO GamePathStep (quadrantId, worldId) VALUES (99, 99);");
        // 5 marks a destination tile already set: a found course resets it to -1, a failed search
        // leaves it.
        figure->getGameShip()->setDestTileX(5);
        EXPECT_EQ(turns->buildQuadrantPath(c.target, c.world, c.start), c.expected);
        EXPECT_EQ(pathRows(), c.rows) << "the old course is always replaced";
        EXPECT_EQ(figure->getGameShip()->getDestTileX(), c.expected > 0 ? -1 : 5);
    }
}

TEST_F(TurnPathTest, AZoneGivesThePathToItsWorld)
{
    // The zone leads to planet 40, and that to region 3 and world 6, so the course runs 1, 2, 3
    // and ends with the world row.
    exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name) VALUES (40, 3, 6, 'Vell');");
    exec("INSERT INTO map.MapZone (_id, name, planetId, zoneType) VALUES (400, 'Vell Port', 40, 1);");
    exec("INSERT OR REPLACE INTO data.RegionMapWorld (regionId, worldId, tileX, tileY) VALUES (3, 6, 20, 20);");
    EXPECT_EQ(turns->buildPathToZone(400), 3);
    EXPECT_EQ(pathRows(), (std::vector<std::vector<int>>{{2, 0}, {3, 0}, {0, 6}}));
    // Makes four rows, so the failed call below can be seen to keep the course, unlike a search
    // for an unreachable quadrant, which empties it.
    exec("INSERT INTO GamePathStep (quadrantId, worldId) VALUES (4, 0);");
    EXPECT_EQ(turns->buildPathToZone(401), -1) << "a missing zone";
    EXPECT_EQ(pathRows().size(), 4u) << "nothing changes when the zone is missing";
}

}  // namespace

namespace {

TEST_F(TurnPathTest, AGateJumpFollowsOrRebuildsTheCourse)
{
    // A fixed random state makes the draws repeat from run to run.
    setRandomState(7);
    struct Case {
        const char* name;
        std::vector<std::vector<int>> before;
        int enteredQuadrant;
        int leftQuadrant;
        std::vector<std::vector<int>> after;
    };
    const Case cases[] = {
        {"into the next hop: that hop is done", {{2, 0}, {3, 0}, {0, 5}}, 2, 1, {{3, 0}, {0, 5}}},
        {"off the course: a new course to the same place", {{3, 0}, {4, 0}}, 1, 2, {{2, 0}, {3, 0}, {4, 0}}},
        {"off a course to a world: rebuilt towards the world's own quadrant",
         {{3, 0}, {0, 8}},
         1,
         2,
         {{2, 0}, {3, 0}, {0, 8}}},
        {"off a course holding a world alone: towards the quadrant left", {{0, 8}}, 1, 2, {{2, 0}, {0, 8}}},
        {"without a course nothing changes", {}, 3, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GamePathStep;");
        for (const auto& row : c.before) {
            exec("INSERT INTO GamePathStep (quadrantId, worldId) VALUES (" + std::to_string(row[0]) + ", " +
                 std::to_string(row[1]) + ");");
        }
        // The host still reports the quadrant being left while the arrival is handled.
        currentQuadrant = c.leftQuadrant;
        pushed.clear();
        turns->arriveInQuadrant(c.enteredQuadrant, 30, 31);
        EXPECT_EQ(pathRows(), c.after);
        EXPECT_EQ(scalar("SELECT regionId FROM GameData WHERE _id = 1;"), c.enteredQuadrant);
        EXPECT_EQ(intRows("SELECT tileX, tileY, destTileX FROM GameShip WHERE _id = " + std::to_string(shipId) + ";"),
                  (std::vector<std::vector<int>>{{30, 31, -1}}));
        ASSERT_EQ(pushed.size(), 1u);
        EXPECT_EQ(pushed[0].type, maptype::kBanner);
        EXPECT_EQ(pushed[0].firstId, 1);
        EXPECT_EQ(touch, (std::vector<bool>{false, true}));
        // The host's lists only grow, so this one is emptied for the next case.
        touch.clear();
        EXPECT_FALSE(db.getDb()->isAutoCommit());
    }
}

TEST_F(TurnPathTest, AGateJumpForgetsMarketsOlderThanTwoHundredTurns)
{
    // 250 - 200 = 50: the market of turn 49 goes, the one of turn 50 is exactly 200 turns old and
    // stays.
    gameData->setTurn(250);
    exec("INSERT INTO GameZoneEcon (mapZoneId, created_turn) VALUES (1, 49), (2, 50), (3, 249);");
    turns->arriveInQuadrant(2, 5, 5);
    EXPECT_EQ(intRows("SELECT created_turn FROM GameZoneEcon ORDER BY created_turn;"),
              (std::vector<std::vector<int>>{{50}, {249}}));
}

}  // namespace
