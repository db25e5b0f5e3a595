/*
 * Opens the region map scene on a save built from the shipped schema and plays it with a turn
 * processing that records the actions it is served. A test writes its rows first, because the
 * scene loads the game, ship and faction state when it is made, then calls open(). Most then drain
 * the entry's own actions with serveAll(), act on the scene, and read the result from three
 * places: the list of served actions, the ship figure, and the save's rows. The scene and the
 * test's SQL share one database connection, so each sees the other's writes although the map keeps
 * a transaction open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "Classes/map/RecordingTurns.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TalentPicks.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapScene.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "support/SGOwnRows.h"
#include "support/SGTestGLContext.h"

namespace {

// A game in progress on a save made from the shipped schema and data: the
// new-game start does not write these rows yet, so the test writes the
// game record, its configuration and an active ship as that start would.
class RegionMapSceneTest : public gamedbtest::ShippedSaveTest {
protected:
    // The order counts: the ship row must exist before it can be made active, and its fuel and
    // waypoint are set by the id that createShipDatabase returned. The values are the baseline the
    // tests compare with: turn 200, faction 6 for the quadrant, the ship at tile (10, 12) with 30
    // fuel, and a destination of (-1, -1), which stands for no waypoint.
    void SetUp() override
    {
        ShippedSaveTest::SetUp();
        exec("INSERT INTO GameData (_id, turn, regionId) VALUES (1, 200, 1);");
        exec("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        exec("UPDATE MapQuadrant SET regionId = 1, factionId = 6 WHERE _id = 1;");
        ship = gamedb::createShipDatabase(db, 1, 10, 12, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(db, ship); });
        exec("UPDATE GameShip SET fuel = 30, destTileX = -1, destTileY = -1 WHERE _id = " + std::to_string(ship) +
             ";");
        data.openDatabase(false);
    }
    void TearDown() override
    {
        data.closeDatabase();
        ShippedSaveTest::TearDown();
    }

    // Uses EXPECT_NE because a fatal ASSERT cannot be used in a function that returns a value. A
    // null scene therefore comes back to the caller, which has to stop on it with its own
    // ASSERT_NE before using it.
    KVRegionMapScene* open()
    {
        KVRegionMapScene* scene = KVRegionMapScene::create(&db, &data, &turns);
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    // Serves the queue without real time passing: the timer is set to its full interval before
    // each update, so an update of 0 seconds is enough for the next action to fall due.
    // resumeMap() comes first because a newly opened map holds its queue until its entry has
    // ended, and these tests do not play that entry. The guard stops after 200 rounds, so a
    // handler that keeps queueing actions cannot hang the test.
    void serveAll(KVRegionMapScene* scene)
    {
        scene->resumeMap();
        for (int guard = 0; guard < 200 && !scene->runner().queue().empty(); ++guard) {
            scene->runner().queueTimer = scene->runner().queueInterval;
            scene->update(0.0f);
        }
    }

    CCGDataDb data;
    // Shared by every scene a test opens, so its served list keeps growing. Tests clear it after
    // the entry's actions when they look only at what follows.
    maptest::RecordingTurns turns;
    int ship = 0;
};

TEST_F(RegionMapSceneTest, OpensInsideATransactionWithTheGameAndItsShip)
{
    // Checked before the scene is made, so that the open transaction found afterwards is known to
    // be the scene's doing.
    ASSERT_TRUE(db.getDb()->isAutoCommit());
    KVRegionMapScene* scene = open();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(db.getDb()->isAutoCommit()) << "the map keeps the save in an open transaction";
    EXPECT_EQ(scene->getGameData()->getTurn(), 200);
    EXPECT_EQ(scene->getShipFigure()->getFigureId(), ship);
    EXPECT_EQ(scene->getShipFigure()->getTileX(), 10);
    EXPECT_EQ(scene->getCurrentFactionId(), 6);
    EXPECT_EQ(scene->getCharacterRank(50)->getFactionId(), 50);
    EXPECT_EQ(scene->getHazardRoller()->getWeight(14), 4000);

    // Opened again while the transaction is open: no second one.
    EXPECT_NE(open(), nullptr);

    // The entering banner waits for the end of the enter transition.
    EXPECT_EQ(scene->runner().queue().size(), 1);
    // The timer is already full here, so if nothing is served it is the unfinished entry that
    // holds the banner back, not a wait for the interval.
    scene->runner().queueTimer = scene->runner().queueInterval;
    scene->update(0.0f);
    EXPECT_TRUE(turns.served.empty());
    scene->onEnterTransitionDidFinish();
    EXPECT_FALSE(scene->touchEnabled) << "touches wait out the first second of the map";
    scene->runner().queueTimer = scene->runner().queueInterval;
    scene->update(0.0f);
    ASSERT_EQ(turns.served.size(), 1u);
    EXPECT_EQ(turns.served[0].type, maptype::kBanner);
    EXPECT_EQ(turns.served[0].firstId, 0);
    // The entry's own check for a pending combat follows.
    scene->runner().queueTimer = scene->runner().queueInterval;
    scene->update(0.0f);
    ASSERT_EQ(turns.served.size(), 2u);
    EXPECT_EQ(turns.served[1].type, maptype::kPendingCombat);
    EXPECT_TRUE(scene->isIdle());
}

TEST_F(RegionMapSceneTest, ACourseQueuesItsStepsThenTheArrivalAndEachStepCostsFuel)
{
    // A fixed seed, set before the scene is made, so that the rolls repeat from run to run.
    setRandomState(2024);
    KVRegionMapScene* scene = open();
    ASSERT_NE(scene, nullptr);
    serveAll(scene);
    // Drops the actions of the map's entry, so that the types gathered below belong to the course
    // alone.
    turns.served.clear();
    // Only the quiet outcome, so that the test follows the costs alone.
    KVEWeightedRoller* quiet = scene->getHazardRoller();
    // Leaves id 14 as the only one with any weight, so each hazard roll must give it. Going from
    // the last index down, a change to one entry cannot shift those still to be visited.
    for (int i = quiet->count() - 1; i >= 0; --i) {
        if (quiet->idAt(i) != 14) {
            quiet->setWeight(quiet->idAt(i), 0);
        }
    }
    EXPECT_EQ(scene->setCourse({10, 16}), 2);
    scene->finishCourse({10, 16}, 180, 5, 0);
    serveAll(scene);
    std::vector<int> types;
    for (const MapAction& a : turns.served) {
        types.push_back(a.type);
    }
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.back(), maptype::kArrival) << "the arrival runs after every hazard step";
    EXPECT_LT(scene->getShipFigure()->getShip()->getFuel(), 30);
    EXPECT_EQ(scalar("SELECT destTileX FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), -1);
}

TEST_F(RegionMapSceneTest, TapsAndTheStoredWaypoint)
{
    KVRegionMapScene* scene = open();
    ASSERT_NE(scene, nullptr);
    serveAll(scene);
    turns.served.clear();
    // The ship already stands on (10, 12), so the tap is an arrival and needs no course. The 4
    // passed here comes out as the firstId of the served action.
    EXPECT_EQ(scene->tapTile({10, 12}, false, 4, 0), KVMapTap::Arrive);
    EXPECT_FALSE(scene->isIdle());
    EXPECT_EQ(scene->tapTile({10, 12}, false, 4, 0), KVMapTap::Nothing) << "not while an action waits";
    serveAll(scene);
    ASSERT_EQ(turns.served.size(), 1u);
    EXPECT_EQ(turns.served[0].type, maptype::kArrival);
    EXPECT_EQ(turns.served[0].firstId, 4);

    // The same tile again, now with 0 in place of the 4 and a 3 as the last argument, which makes
    // the tap a gate jump instead of an arrival.
    EXPECT_EQ(scene->tapTile({10, 12}, true, 0, 3), KVMapTap::GateJump);
    serveAll(scene);
    EXPECT_EQ(turns.served.back().type, maptype::kGateJump);

    // With this flag on, the tap below only stores (30, 20) in the ship's row, and the ship stays
    // where it is until travelToWaypoint(true).
    scene->rightClickSetsWaypoint = true;
    EXPECT_EQ(scene->tapTile({30, 20}, true, 0, 0), KVMapTap::SendOrSetWaypoint);
    EXPECT_FALSE(scene->getShipFigure()->isMoving());
    EXPECT_EQ(intRows("SELECT destTileX, destTileY FROM GameShip WHERE _id = " + std::to_string(ship) + ";"),
              (std::vector<std::vector<int>>{{30, 20}}));
    scene->travelToWaypoint(true);
    EXPECT_TRUE(scene->getShipFigure()->isMoving());
    // A tap on another tile while the ship is under way ends the course; it does not steer the
    // ship to (31, 20).
    EXPECT_EQ(scene->tapTile({31, 20}, true, 0, 0), KVMapTap::AbortCourse);
    EXPECT_FALSE(scene->getShipFigure()->isMoving());
}

TEST_F(RegionMapSceneTest, InputComesBackAfterAFailingHandlerAndOnResume)
{
    // The undone step is told in a notice, a label drawn with the test
    // window's context.
    SG_REQUIRE_GL_CONTEXT();
    KVRegionMapScene* scene = open();
    ASSERT_NE(scene, nullptr);
    serveAll(scene);
    turns.onServe = [](const MapAction& action) {
        if (action.type == maptype::kShipContact) {
            throw std::runtime_error("contact failed");
        }
    };
    // Input starts off, so the true read after serveAll() must have been set by resuming the map
    // or by serving the queue.
    scene->touchEnabled = false;
    MapAction contact = MapAction::ofType(maptype::kShipContact);
    scene->pushMapAction(contact);
    // Queued behind the contact that throws, so it is served only if the runner outlives the
    // exception. It succeeds, which keeps the count of failed actions at 1.
    scene->pushMapAction(MapAction::ofType(maptype::kBanner));
    serveAll(scene);
    EXPECT_TRUE(scene->touchEnabled);
    EXPECT_EQ(turns.served.back().type, maptype::kBanner) << "the queue goes on";
    EXPECT_EQ(scene->runner().failedActions, 1);
}

}  // namespace

namespace {

TEST_F(RegionMapSceneTest, TravelToWaypointFollowsARoutePlannedOnTheGalacticMap)
{
    KVRegionMapScene* scene = open();
    ASSERT_NE(scene, nullptr);
    const std::string destination = "SELECT destTileX, destTileY FROM GameShip WHERE _id = " + std::to_string(ship) + ";";
    // With false the call only stores the next waypoint of the planned route; with true, as
    // further down, the ship also sets off.
    scene->travelToWaypoint(false);
    EXPECT_EQ(intRows(destination), (std::vector<std::vector<int>>{{-1, -1}})) << "no route, nothing stored";

    // A route to world 2 of this region (Region 1 puts it at 41, 42).
    exec("INSERT INTO GamePathStep (quadrantId, worldId) VALUES (0, 2);");
    scene->travelToWaypoint(false);
    EXPECT_EQ(intRows(destination), (std::vector<std::vector<int>>{{41, 42}}));
    EXPECT_FALSE(scene->getShipFigure()->isMoving());

    // Onward to another quadrant: the gate of this region towards it.
    exec("DELETE FROM GamePathStep;");
    exec("UPDATE GameShip SET destTileX = -1, destTileY = -1;");
    // The scene is not opened again, so the ship model it holds in memory is reset along with the
    // row. Otherwise the model could still carry the waypoint (41, 42) from the first half.
    scene->getShipFigure()->getShip()->setDestTileX(-1);
    scene->getShipFigure()->getShip()->setDestTileY(-1);
    // quadrant1_dir 2 is the gate on this region's side and quadrant2_dir 1 the one at the far
    // end. The route step names only quadrant 77, with world 0, so the waypoint is the near gate's
    // tile, (90, 32).
    exec("INSERT INTO MapGate (quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, active) "
         "VALUES (1, 2, 77, 1, 1);");
    exec("INSERT INTO GamePathStep (quadrantId, worldId) VALUES (77, 0);");
    scene->travelToWaypoint(true);
    EXPECT_TRUE(scene->getShipFigure()->isMoving()) << "go sets off at once";
    EXPECT_EQ(intRows(destination), (std::vector<std::vector<int>>{{90, 32}})) << "gate 2 of Region 1";
}

}  // namespace

namespace {

// The rumour type the hazards read is the held rumour's: before the scene
// has entered its quadrant it holds none and the type is 0, whatever the
// save has for the region.
TEST_F(RegionMapSceneTest, TheHeldRumourTypeIsZeroUntilARumourIsHeld)
{
    exec("INSERT INTO RumorQuadrant (regionId, rumorType, characterKnows) VALUES (1, 4, 0);");
    KVRegionMapScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getQuadrantRumor(), nullptr);
    EXPECT_EQ(scene->getHeldRowThirdColumn(), 0);
}

TEST_F(RegionMapSceneTest, TheCurrentFactionIsTheLandedZonesThenTheOrbitedWorldsThenTheQuadrants)
{
    exec("INSERT INTO MapPlanet (_id, regionId, worldId, factionId) VALUES (501, 1, 3, 8);");
    // State type 60 keeps the orbited world's worldId in stateStatus, here 3, and not the planet's
    // row id 501. State type 48 below keeps the landed zone's row id.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (60, 3);");
    KVRegionMapScene* orbiting = open();
    ASSERT_NE(orbiting, nullptr);
    EXPECT_EQ(orbiting->orbitWorldId, 3);
    EXPECT_EQ(orbiting->getCurrentFactionId(), 8);

    exec("INSERT INTO MapZone (_id, planetId, factionId) VALUES (601, 501, 9);");
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, 601);");
    // The orbit row is still in the save, so all three factions are on offer: 6 from the quadrant,
    // 8 from the world and 9 from the zone. Getting 9 shows that the zone goes before the world.
    KVRegionMapScene* landed = open();
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->landedZoneId, 601);
    EXPECT_EQ(landed->getCurrentFactionId(), 9);
}

}  // namespace

namespace {

TEST_F(RegionMapSceneTest, AShieldingTalentTurnsARadiationStormIntoScienceRecords)
{
    exec("INSERT INTO data.Talent (_id, talentType, talentLevel, actionType, cooldown, jobType, talentName) VALUES "
         "(9628, 628, 1, 20, 5, 1, 'Field Study');");
    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(1);
    character->setHealth(90);
    character->setSpirit(90);
    const int memberId = sgtest::ownRows([&] { return db.insertCharacter(character); });
    exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, displayName, skCommand) VALUES (" +
         std::to_string(memberId) + ", " + std::to_string(ship) + ", 1, 'Sage', 6);");
    // Two ids are in play: the crew row refers to the character by memberId, while the talent row
    // refers to the crew row by that row's own _id.
    const int rowId = scalar("SELECT MAX(_id) FROM GameCharacter;");
    // Last used on turn 0 with a cooldown of 5, so the talent is ready on turn 200.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(rowId) + ", 628, 1, 0);");
    KVRegionMapScene* scene = open();
    ASSERT_NE(scene, nullptr);
    serveAll(scene);
    KVEWeightedRoller* storms = scene->getHazardRoller();
    for (int i = storms->count() - 1; i >= 0; --i) {
        if (storms->idAt(i) != 15) {
            storms->setWeight(storms->idAt(i), 0);
        }
    }
    // With every other weight at 0, the roll can only give id 15. The hazards are then rolled
    // directly, with no course needed.
    storms->setWeight(15, 100);
    scene->rollTravelHazards();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameRecord WHERE factionId = 50 AND turnCreated = 200;"), 1);
    const int records = scalar("SELECT recordCount FROM GameRecord WHERE factionId = 50;");
    EXPECT_GE(records, 4) << "half to all of the holder's command of 6";
    EXPECT_LE(records, 6);
    EXPECT_GE(scalar("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 628;"), 200) << "the talent is spent";
    // Used on turn 200 or later with a cooldown of 5, the talent is not ready before turn 205, so
    // on turn 201 no talent of action type 20 is counted for this ship.
    EXPECT_EQ(gamedb::countGameTalentByTypeCooldown(db, 20, ship, 201), 0) << "and cools down";
}

}  // namespace

namespace {

TEST_F(RegionMapSceneTest, AHostileFactionIsPickedOnlyAmongTheRanksBelowMinusThirty)
{
    struct Case {
        const char* name;
        const char* ranks;  // rows of CharacterRank (_id, factionId, rep)
        std::vector<int> allowed;  // factions the pick may give; empty: none
    };
    // The first case pins the limit: -31 counts as hostile and -30 does not, so only factions 3
    // and 5 may come up.
    const Case cases[] = {
        {"two hostile of four", "(1, 3, -50), (2, 5, -31), (3, 7, -30), (4, 2, 10)", {3, 5}},
        {"a hostile row past id 9 is left out", "(1, 3, -50), (12, 4, -80)", {3}},
        {"no hostile row: a random faction's rank", "(1, 1, 0), (2, 2, 0), (3, 3, 0), (4, 4, 0), (5, 5, 0), "
                                                    "(6, 6, 0), (7, 7, 0), (8, 8, 0), (9, 9, 0)",
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"no rank at all", "", {}},
    };
    // Ranks count only for factions the galaxy has.
    exec("INSERT OR REPLACE INTO MapFaction (_id, factionName, factionType) VALUES (1, 'F1', 1), (2, 'F2', 1), "
         "(3, 'F3', 1), (4, 'F4', 1), (5, 'F5', 1), (6, 'F6', 1), (7, 'F7', 1), (8, 'F8', 1), (9, 'F9', 1);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CharacterRank;");
        // An empty list would leave VALUES with nothing after it, which is not valid SQL, so that
        // case inserts nothing.
        if (*c.ranks != '\0') {
            exec(std::string("INSERT INTO CharacterRank (_id, factionId, rep) VALUES ") + c.ranks + ";");
        }
        KVRegionMapScene* scene = open();
        ASSERT_NE(scene, nullptr);
        std::set<int> picked;
        // Enough draws for every allowed faction to turn up: if nine are drawn evenly, the chance
        // that 200 draws miss one of them is below one in a billion.
        for (int i = 0; i < 200; ++i) {
            KVECharacterRankModel* rank = scene->pickHostileFactionRank();
            if (c.allowed.empty()) {
                EXPECT_EQ(rank, nullptr);
                continue;
            }
            ASSERT_NE(rank, nullptr);
            picked.insert(rank->getFactionId());
        }
        EXPECT_EQ(picked, std::set<int>(c.allowed.begin(), c.allowed.end())) << "every allowed one, no other";
    }
}

TEST_F(RegionMapSceneTest, SettingUpTheShipFigureAgainReadsTheSaveAfresh)
{
    KVRegionMapScene* scene = open();
    ASSERT_NE(scene, nullptr);
    KVMapShipSprite* before = scene->getShipFigure();
    // Written straight to the row, so the figure the scene already holds knows nothing of it. Only
    // tileX is outside the map, yet both coordinates fall back to 1; the valid 12 is not kept.
    exec("UPDATE GameShip SET fuel = 7, tileX = 500, tileY = 12 WHERE _id = " + std::to_string(ship) + ";");
    ASSERT_TRUE(scene->setUpShipFigure(false));
    KVMapShipSprite* after = scene->getShipFigure();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getShip()->getFuel(), 7);
    EXPECT_EQ(after->getTileX(), 1) << "a tile outside the map becomes (1, 1)";
    EXPECT_EQ(after->getTileY(), 1);
    EXPECT_EQ(after->getParent(), nullptr) << "not put on the map";

    // Without an active ship the map keeps the figure it has.
    exec("UPDATE GameShip SET active = 0;");
    // The failure must leave the scene as it was: the figure from the call before stays in place
    // and is not replaced by null.
    EXPECT_FALSE(scene->setUpShipFigure(false));
    EXPECT_EQ(scene->getShipFigure(), after);
}

}  // namespace
