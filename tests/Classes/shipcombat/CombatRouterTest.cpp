/*
 * Runs the combat router over a real save and records which screen it opens for each pending
 * combat row. The maker of each combat screen is replaced by one that notes the screen, the row's
 * id and the resource type, and returns an empty layer. A test adds rows, pushes the router and
 * ticks so that it can route; finishScreen then plays the part of the screen by deleting the row
 * and popping back. The router then goes on to the next row or returns to the test's scene, which
 * stands in for the host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/NewGame.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "nodes/SGLayer.h"
#include "services/KVSoundEffects.h"
#include "shipcombat/KVCombatRouter.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"

namespace {

// The router over a real save, with every combat screen replaced by a plain
// layer that records what it was opened for.
class CombatRouterTest : public sgtest::ScreenTest {
protected:
    // The least a host must offer here: a save to read and a count of the commits asked for.
    class HostMap : public KVRegionMap {
    public:
        KVECharacterRankModel* getCharacterRank(int) override { return nullptr; }
        void travelToWaypoint(bool) override {}
        // Only counts, so a test can tell whether the router asked the host to commit.
        void commitSaveTransaction() override { ++commits; }
        // The test's save, borrowed: the activity base would own one it is
        // given.
        CCGGameDb* getGameDb() override { return save; }
        int commits = 0;
        CCGGameDb* save = nullptr;
    };

    struct Opened {
        KVCombatScreen screen;
        int pendingId;
        int resTypeId;
    };

    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so without this check the
        // lines below would go on with nothing set up.
        if (IsSkipped()) {
            return;
        }
        db = databases().save.get();
        host.save = db;
        // Has to come before the first push, which goes through the registered opener.
        KVCombatRouter::registerOpener();
        for (KVCombatScreen screen :
             {KVCombatScreen::Encounter, KVCombatScreen::Ship, KVCombatScreen::ShipDefeat,
              KVCombatScreen::ShipVictory, KVCombatScreen::ShipDraw, KVCombatScreen::CrewSelect, KVCombatScreen::Crew,
              KVCombatScreen::CrewDefeat, KVCombatScreen::CrewVictory, KVCombatScreen::Mutiny}) {
            // Each maker keeps a pointer to this fixture and its own screen value, so the record
            // says which maker ran. TearDown clears them before the fixture goes.
            KVCombatScreens::setMaker(screen, [this, screen](KVCombatDelegate* delegate, KVRegionMap*,
                                                             int resTypeId) -> sg::SGNode* {
                opened.push_back({screen, delegate->getCombatPendingId(), resTypeId});
                return sg::SGLayer::create();
            });
        }
    }

    void TearDown() override
    {
        KVCombatRouterOpener::setMaker({});
        KVCombatScreens::clear();
        sgtest::ScreenTest::TearDown();
    }

    // Returns the new row's id. The tests rely on rows added later being the newer ones.
    int addPending(int type, int state, int shipId = 0, int resTypeId = 0)
    {
        KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
        row->setCombatType(type);
        row->setCombatState(state);
        row->setCombatShipId(shipId);
        row->setResTypeId(resTypeId);
        return sgtest::ownRows([&] { return gamedb::insertGameCombatPending(*db, row); });
    }

    // Gives -1 when the query has no result, which can't be mistaken for an empty table.
    int count(const std::string& table) { return db->getDb()->execScalar(("SELECT COUNT(*) FROM " + table + ";").c_str(), -1); }

    // The router pushed over the test's scene, given time to route.
    void openRouter()
    {
        ASSERT_TRUE(KVCombatRouterOpener::push(&host));
        // The routing happens as the scene runs, not within the push, so the results are read
        // after this tick.
        tick(0.5f);
    }

    // The opened screen ends its row and pops back to the router.
    void finishScreen(int pendingId)
    {
        // The row has to be gone before the pop: the router reads the table again when it comes
        // back, and would find the same combat still pending.
        sgtest::ownRows([&] { gamedb::deleteGameCombatPending(*db, pendingId); });
        director->popScene();
        tick(0.5f);
    }

    bool backOnHost() { return director->getRunningScene() == scene; }

    CCGGameDb* db = nullptr;
    HostMap host;
    std::vector<Opened> opened;
};

// The combat's type and state choose the screen, and the screen's kind chooses the music: a battle
// track (1, 2 or 7) for a fight, a map track (3 or 6) for results and crew selection, and no
// change for an encounter or a mutiny.
TEST_F(CombatRouterTest, EachRowOpensItsScreenWithItsMusic)
{
    // The encounter row needs a ship that exists, or the router would settle it without a screen.
    const int shipId =
        sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 1, 4, 4, "Raider"); });
    struct Case {
        const char* name;
        int type;
        int state;
        int chosenCrew;
        KVCombatScreen screen;
        std::vector<int> tracks;  // the tracks the screen may start with; 0: unchanged
    };
    const Case cases[] = {
        {"encounter", 1, -1, 0, KVCombatScreen::Encounter, {0}},
        {"ship fight", 1, 0, 0, KVCombatScreen::Ship, {1, 2, 7}},
        {"ship defeat", 1, 1, 0, KVCombatScreen::ShipDefeat, {3, 6}},
        {"ship victory", 1, 2, 0, KVCombatScreen::ShipVictory, {3, 6}},
        {"ship draw", 1, 3, 0, KVCombatScreen::ShipDraw, {3, 6}},
        {"boarded", 1, 4, 0, KVCombatScreen::ShipDefeat, {3, 6}},
        {"crew fight, no team", 2, 0, 0, KVCombatScreen::CrewSelect, {3, 6}},
        {"crew fight, a team", 2, 0, 2, KVCombatScreen::Crew, {1, 2, 7}},
        {"crew defeat", 2, 1, 0, KVCombatScreen::CrewDefeat, {3, 6}},
        {"crew victory", 2, 2, 0, KVCombatScreen::CrewVictory, {3, 6}},
        {"mutiny", 3, 0, 0, KVCombatScreen::Mutiny, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No track has the number 0, so a 0 afterwards means that the router left the music alone.
        currentTrack = 0;
        opened.clear();
        const int id = addPending(c.type, c.state, shipId, 77);
        // A crew fight with nobody chosen goes to the selection screen; two rows here send it to
        // the fight itself.
        for (int i = 0; i < c.chosenCrew; ++i) {
            sgtest::ownSql(*db->getDb(),
                           ("INSERT INTO GameCombatCharacter (gameCombatPendingId, characterPlayerId) VALUES (" +
                            std::to_string(id) + ", -1);")
                               .c_str());
        }
        openRouter();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].screen, c.screen);
        EXPECT_EQ(opened[0].pendingId, id);
        EXPECT_EQ(opened[0].resTypeId, 77);
        // Several tracks may be picked, so the check accepts whichever of them it was.
        EXPECT_NE(std::find(c.tracks.begin(), c.tracks.end(), currentTrack), c.tracks.end()) << currentTrack;
        EXPECT_FALSE(backOnHost());
        finishScreen(id);
        EXPECT_TRUE(backOnHost()) << "with no row left the router returns";
        // Clears the chosen team so that it can't affect the next case.
        sgtest::ownSql(*db->getDb(), "DELETE FROM GameCombatCharacter;");
    }
}

TEST_F(CombatRouterTest, TheNewestRowGoesFirstAndTheOthersFollowUntilTheHostIsBack)
{
    // Added first and so the older row: the victory is opened before it.
    const int mutiny = addPending(3, 0);
    const int victory = addPending(2, 2);
    host.combatLog = {"a line"};
    host.combatRecords2 = {"a record"};
    openRouter();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].pendingId, victory);
    finishScreen(victory);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].screen, KVCombatScreen::Mutiny);
    EXPECT_EQ(opened[1].pendingId, mutiny);
    EXPECT_FALSE(host.combatLog.empty()) << "the lists stay while combats are pending";
    finishScreen(mutiny);
    EXPECT_TRUE(backOnHost());
    EXPECT_TRUE(host.combatLog.empty());
    EXPECT_TRUE(host.combatRecords2.empty());
}

TEST_F(CombatRouterTest, AnEmptyTableReturnsAtOnceWithAMapTrack)
{
    // 6 is already a map track, so it must go on. The battle track 1 set further down has to give
    // way to either map track.
    currentTrack = 6;
    openRouter();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(backOnHost());
    EXPECT_EQ(currentTrack, 6) << "the second map track keeps playing";
    currentTrack = 1;
    openRouter();
    EXPECT_TRUE(currentTrack == 3 || currentTrack == 6) << currentTrack;
}

// In each of these cases the row is removed without a screen, but a commit is asked for only when
// the encounter's ship is gone or the mutiny is over.
TEST_F(CombatRouterTest, RowsTheRouterSettlesItselfReturnToTheHostAtOnce)
{
    struct Case {
        const char* name;
        int type;
        int state;
        bool shipGone;
        int rowsLeft;  // of the row under test
        int commits;
    };
    const Case cases[] = {
        {"an encounter whose ship is gone", 1, -1, true, 0, 1},
        {"a mutiny that is over", 3, 2, false, 0, 1},
        {"a state nothing serves", 1, 9, false, 0, 0},
        {"a type nothing serves", 6, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        host.commits = 0;
        // An older mutiny that would have a screen of its own. It shows that the router goes back
        // to the host after settling a row instead of taking the next.
        const int older = addPending(3, 0);
        // 4242 is an id that no ship in the save has; 0 means that the row names no ship.
        const int shipId = c.shipGone ? 4242 : 0;
        const int id = addPending(c.type, c.state, shipId);
        openRouter();
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(backOnHost()) << "even with an older row pending";
        EXPECT_EQ(db->getDb()->execScalar(("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " +
                                           std::to_string(id) + ";")
                                              .c_str(),
                                          -1),
                  c.rowsLeft);
        EXPECT_EQ(host.commits, c.commits);
        sgtest::ownRows([&] { gamedb::deleteGameCombatPending(*db, older); });
    }
}

TEST_F(CombatRouterTest, AnEncounterWhoseShipIsGoneTakesTheShipsRemainsWithIt)
{
    const int shipId = sgtest::ownRows([&] { return gamedb::createShipDatabase(*db, 1, 5, 5, "Ghost"); });
    // The ship's row still exists here, but with type 0 it counts as gone. Its compartments were
    // made along with it, so the count below shows that they are deleted too.
    sgtest::ownSql(*db->getDb(),
                   ("UPDATE GameShip SET shipTypeId = 0 WHERE _id = " + std::to_string(shipId) + ";").c_str());
    addPending(1, -1, shipId);
    openRouter();
    EXPECT_TRUE(backOnHost());
    EXPECT_EQ(count("GameCombatPending"), 0);
    EXPECT_EQ(db->getDb()->execScalar(("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " +
                                       std::to_string(shipId) + ";")
                                          .c_str(),
                                      -1),
              0);
}

TEST_F(CombatRouterTest, AScreenNotBuiltYetKeepsItsRowAndGivesTheHostBack)
{
    // Two ways to have no screen: no maker at all for the ship victory, and a maker that returns
    // null for the crew fight. Both must end alike.
    KVCombatScreens::setMaker(KVCombatScreen::ShipVictory, {});
    KVCombatScreens::setMaker(KVCombatScreen::Crew,
                              [](KVCombatDelegate*, KVRegionMap*, int) -> sg::SGNode* { return nullptr; });
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        // Type 1 gives state 2 - 0 = 2, a victory; type 2 gives 2 - 2 = 0, a fight still to be
        // fought.
        const int id = addPending(type, 2 - (type - 1) * 2);  // ship victory, crew fight
        // Without a chosen team the row would open the selection screen, whose maker still works.
        if (type == 2) {
            sgtest::ownSql(*db->getDb(),
                           ("INSERT INTO GameCombatCharacter (gameCombatPendingId, characterPlayerId) VALUES (" +
                            std::to_string(id) + ", -1);")
                               .c_str());
        }
        openRouter();
        EXPECT_TRUE(backOnHost());
        // Unlike a state or type that nothing serves, a combat whose screen can't be made is kept.
        EXPECT_EQ(count("GameCombatPending"), 1) << "the row waits for its screen";
        sgtest::ownRows([&] { gamedb::deleteGameCombatPending(*db, id); });
    }
}

}  // namespace
