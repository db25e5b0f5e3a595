/*
 * Checks how a ship's course is counted, charged and written to the save. startCourse stores the
 * destination and charges a short hop at once; longer courses return a number of steps and leave
 * the charging for later. endCourse or abortCourse then stores where the ship stands, and an
 * arrival may push a map action through the callback. The fuel is changed on the figure's ship in
 * memory, the turn on the game data, and the tests compare both with the GameShip row. The last
 * test checks the totals a figure gathers from the save when it is set up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "map/KVCourse.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "models/crew/KVECharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "support/SGOwnRows.h"

namespace {

TEST(CourseStepsTest, CountedStepsAndShortHops)
{
    struct Case {
        float distance;
        int steps;
        bool shortHop;
    };
    // A diagonal neighbour, about 1.41 away, still counts as a short hop with no steps. From a
    // distance of 2 on, steps are counted: 2 gives 1 and 4 gives 2.
    const Case cases[] = {{1.0f, 0, true}, {std::sqrt(2.0f), 0, true}, {2.0f, 1, false}, {4.0f, 2, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(countedTravelSteps(c.distance), c.steps) << c.distance;
        EXPECT_EQ(isShortHop(c.distance), c.shortHop) << c.distance;
    }
    EXPECT_FLOAT_EQ(mapSpeedConstants(false).tilesPerSecond, 1.5f);
    EXPECT_FLOAT_EQ(mapSpeedConstants(true).tilesPerSecond, 3.0f);
    EXPECT_FLOAT_EQ(courseHeading(0, 0, 0, 10), -180.0f);
    EXPECT_FLOAT_EQ(courseHeading(0, 0, 10, 0), -90.0f);
}

// Each test starts with a ship on tile (5, 5) with 10 fuel and no destination, at turn 100, and
// with a map fuel cost of 3. The expected fuel and turns below all follow from these numbers.
class CourseSaveTest : public gamedbtest::ShippedSaveTest {
protected:
    void SetUp() override
    {
        ShippedSaveTest::SetUp();
        ship = gamedb::createShipDatabase(db, 1, 5, 5, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(db, ship); });
        // A destination of (-1, -1) means none. The row is written before the figure is set up,
        // since the set-up reads the ship from the save.
        exec("UPDATE GameShip SET fuel = 10, destTileX = -1, destTileY = -1 WHERE _id = " + std::to_string(ship) +
             ";");
        CCGDataDb data;
        data.openDatabase(false);
        int sides = 46;
        figure = setUpShipFigureRows(db, data, 35, 40, 30, sides);
        // Closed before the assertion, which returns from the set-up when it fails and would
        // otherwise skip the closing.
        data.closeDatabase();
        ASSERT_NE(figure, nullptr);
        gameData = KV2GameDataModel::create();
        gameData->setTurn(100);
        figure->getEngine()->setMapFuelCost(3);
    }

    // Returns the text of a query, not the value; scalar runs it. The column goes into the text as
    // it stands, so pass only a plain column name.
    std::string shipColumn(const char* column)
    {
        return std::string("SELECT ") + column + " FROM GameShip WHERE _id = " + std::to_string(ship) + ";";
    }

    int ship = 0;
    KVMapShipSprite* figure = nullptr;
    KV2GameDataModel* gameData = nullptr;
    // Actions handed to the callback, in order. Nothing clears them within a test, so counts add
    // up over its courses.
    std::vector<MapAction> pushed;
};

TEST_F(CourseSaveTest, CoursesChargeShortHopsAtOnceAndCountLongOnes)
{
    struct Case {
        int dx, dy;
        int steps, fuel, turn;
    };
    // The two short hops cost 3 fuel and 2 turns at the start, giving 7 and 102. The two longer
    // courses start with fuel and turn untouched, at 10 and 100.
    const Case cases[] = {{1, 0, 0, 7, 102}, {1, 1, 0, 7, 102}, {2, 0, 1, 10, 100}, {0, 4, 2, 10, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // Fuel and turn are put back for each case because a short hop has already spent from
        // both.
        figure->getShip()->setFuel(10);
        gameData->setTurn(100);
        KVCourseRows rows(db, gameData, figure, [this](const MapAction& a) { pushed.push_back(a); });
        int landed = 0, orbit = 0;
        EXPECT_EQ(rows.startCourse(5 + c.dx, 5 + c.dy, landed, orbit), c.steps);
        EXPECT_EQ(figure->getShip()->getFuel(), c.fuel);
        EXPECT_EQ(gameData->getTurn(), c.turn);
        EXPECT_TRUE(figure->isMoving());
        EXPECT_EQ(scalar(shipColumn("destTileX")), 5 + c.dx);
        EXPECT_EQ(scalar(shipColumn("destTileY")), 5 + c.dy);
        // Ends the course on (5, 5), the tile from which the next case's offsets are counted.
        rows.endCourse(5, 5, 0, false, 0, 0);
    }
}

TEST_F(CourseSaveTest, ArrivalStoresThePlaceClearsTheDestinationInTheSaveAndQueuesBehindAll)
{
    KVCourseRows rows(db, gameData, figure, [this](const MapAction& a) { pushed.push_back(a); });
    // Both values are variables because startCourse sets them to 0 as the ship leaves. The
    // GameState rows of types 48 and 60 hold the same 12 and 3, and must go too, or the save would
    // still have the ship at the place it left.
    int landed = 12, orbit = 3;
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, 12), (60, 3);");
    rows.startCourse(9, 5, landed, orbit);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(orbit, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameState WHERE stateType IN (48, 60);"), 0);

    // Changed in memory only; that the row holds 6 afterwards shows that endCourse writes the fuel
    // along with the tile and heading.
    figure->getShip()->setFuel(6);
    rows.endCourse(9, 5, -90, true, 21, 0);
    EXPECT_EQ(intRows("SELECT tileX, tileY, facingDir, fuel, destTileX, destTileY FROM GameShip WHERE _id = " +
                      std::to_string(ship) + ";"),
              (std::vector<std::vector<int>>{{9, 5, -90, 6, -1, -1}}))
        << "the reached destination is cleared in the save, not only in memory";
    EXPECT_FALSE(figure->isMoving());
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].type, maptype::kArrival);
    EXPECT_EQ(pushed[0].firstId, 21);
    EXPECT_EQ(pushed[0].secondId, 0);
    EXPECT_EQ(pushed[0].priority, -100);

    rows.startCourse(12, 5, landed, orbit);
    // With the last id set instead of the one before it, the arrival becomes a gate jump and that
    // id, 3, is the action's first.
    rows.endCourse(12, 5, 0, true, 0, 3);
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[1].type, maptype::kGateJump);
    EXPECT_EQ(pushed[1].firstId, 3);

    rows.startCourse(20, 5, landed, orbit);
    // The course to 20 ends at 15 with neither id set, so the count of actions stays at 2.
    rows.endCourse(15, 5, 0, true, 0, 0);
    EXPECT_EQ(pushed.size(), 2u) << "empty space queues nothing";
    EXPECT_EQ(scalar(shipColumn("destTileX")), 20) << "a destination not reached stays";
}

TEST_F(CourseSaveTest, AbortChargesTheStepAndStopsWhereTheShipIs)
{
    KVCourseRows rows(db, gameData, figure, [this](const MapAction& a) { pushed.push_back(a); });
    int landed = 0, orbit = 0;
    rows.startCourse(20, 5, landed, orbit);
    // Set below the step's cost of 3 so that the charge would give -1 if it were not held at 0.
    // Starting this long course charged nothing, so the one turn more comes from the abort alone.
    figure->getShip()->setFuel(2);
    rows.abortCourse(8, 5, 45);
    EXPECT_EQ(scalar(shipColumn("fuel")), 0) << "never below 0";
    EXPECT_EQ(gameData->getTurn(), 101);
    EXPECT_EQ(scalar(shipColumn("tileX")), 8);
    EXPECT_EQ(scalar(shipColumn("destTileX")), 20);
    EXPECT_TRUE(pushed.empty());
}

TEST_F(CourseSaveTest, FigureTotalsOfAFixtureShip)
{
    sg::SGArray* compartments = figure->getCompartments();
    ASSERT_NE(compartments, nullptr);
    ASSERT_GE(compartments->count(), 2u);
    // Break one compartment, then set the figure up again.
    exec("UPDATE ShipDeckCompartment SET componentDamage = 61 WHERE _id = (SELECT MIN(_id) FROM ShipDeckCompartment "
         "WHERE gameShipId = " +
         std::to_string(ship) + ");");
    // Crew 0 is the officer, with health 40, spirit 50 and 4 pilot points; the other two are plain
    // members with health 90 and spirits 60 and 90. Low health and low morale therefore count 1
    // each, while falling morale counts 2: a spirit of 60 is falling but not yet low, and the low
    // one is counted there as well.
    for (int i = 0; i < 3; ++i) {
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(1);
        character->setHealth(i == 0 ? 40 : 90);
        character->setSpirit(i == 0 ? 50 : (i == 1 ? 60 : 90));
        // The insert gives the id under which the character was stored, and the crew row below
        // must carry it to point at that character.
        const int characterId = sgtest::ownRows([&] { return db.insertCharacter(character); });
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(characterId);
        crew->setGameShipId(ship);
        crew->setCrewTypeId(i == 0 ? 1 : 3);
        crew->setSkPilot(i == 0 ? 4 : 0);
        crew->setDisplayName("Crew " + std::to_string(i));
        sgtest::ownRows([&] { gamedb::insertGameCharacter(db, crew); });
    }
    exec("UPDATE GameShip SET tileX = 400 WHERE _id = " + std::to_string(ship) + ";");
    CCGDataDb data;
    data.openDatabase(false);
    int sides = 46;
    // A second figure is set up because the first gathered its totals before the damage and the
    // crew were written.
    KVMapShipSprite* again = setUpShipFigureRows(db, data, 36, 40, 30, sides);
    data.closeDatabase();
    ASSERT_NE(again, nullptr);
    // The one compartment with damage 61 counts as broken and as damaged alike.
    EXPECT_EQ(again->getBrokenComponentCount(), 1);
    EXPECT_EQ(again->getDamagedComponentCount(), 1);
    EXPECT_EQ(again->getCrew()->count(), 3u);
    EXPECT_EQ(again->getCrewMemberCount(), 2);
    EXPECT_EQ(again->getOfficerCount(), 1);
    EXPECT_EQ(again->getBonusJobSkills()->getSkPilot(), 4);
    EXPECT_GE(again->getCrewJobSkills()->getSkPilot(), 4) << "officers' pilot points count for the crew";
    EXPECT_EQ(again->getLowHealthCount(), 1);
    EXPECT_EQ(again->getLowMoraleCount(), 1);
    EXPECT_EQ(again->getFallingMoraleCount(), 2);
    EXPECT_EQ(again->getTileX(), 1) << "a tile outside the map becomes (1, 1)";
    // Only the x was outside the map, yet y is replaced too: the tile falls back as a pair.
    EXPECT_EQ(again->getTileY(), 1);
    EXPECT_EQ(sides, 46);
    EXPECT_EQ(again->getFigureId(), ship);

    EXPECT_TRUE(again->spendActionPoints(again->getActionPointsLeft()));
    EXPECT_EQ(again->getActionPointsLeft(), 0);
    EXPECT_TRUE(again->hasActionPoints(0));
    // Spending more than is left is refused, while asking for 0 points succeeds even with none
    // left.
    EXPECT_FALSE(again->spendActionPoints(1));
    again->addToTally(-3);
    // The total is not held at 0.
    EXPECT_EQ(again->getCargoTotal(), -3);
    EXPECT_EQ(KVMapShipSprite::stepCost(3, 3, 4, 4, 258), 6);
    EXPECT_EQ(KVMapShipSprite::stepCost(3, 3, 3, 4, 1), 1);
    // A distance of 0.9 gives 0, where rounding to the nearest whole number would give 1.
    EXPECT_FLOAT_EQ(KVMapShipSprite::estimateDistance(0.9f, 0, 0, 0), 0.0f);
}

}  // namespace
