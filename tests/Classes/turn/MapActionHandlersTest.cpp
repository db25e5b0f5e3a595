/*
 * Tests the handlers that serve queued map actions: opening screens, starting combats, playing
 * story events and making contacts. Most tests call the handlers directly over a recording host
 * and recording screens, then compare the calls, queued actions and rows left behind. The last two
 * build a turn processor over the same database and screens, and one of them sends actions through
 * the runner's queue to their handlers. An action carries its arguments in four id fields whose
 * meaning depends on its type. The screens add to one list of calls, so tests clear it between
 * steps that must be told apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/storyengine/StoryFixtures.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "map/KVMapActionRunner.h"
#include "models/story/KVEBlock2Model.h"
#include "rules/KVRandom.h"
#include "state/KVMapAction.h"
#include "storyengine/KV2BlockEngineDelegate.h"
#include "support/SGOwnRows.h"
#include "turn/KVMapActionHandlers.h"
#include "turn/KVTurnStoryProcessor.h"

namespace {

using storytest::StoryTest;

class MapActionHandlersTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        quadrant(1, 11, 2);
        planet(10, 11, 2);
        zone(100, 10, 1, 2);
        // The quadrant is read back from the database, so its row has to be written first.
        host.quadrant = gamedb::readMapQuadrant(db, 1);
        makeShip(10, 4, 2);
    }
    // Ids that are not given stay -1. A story event, for example, then names no due row in thirdId
    // and plays without one.
    static MapAction action(int type, int v1 = -1, int v2 = -1, int v3 = -1, int v4 = -1)
    {
        MapAction a = MapAction::ofType(type);
        a.firstId = v1;
        a.secondId = v2;
        a.thirdId = v3;
        a.fourthId = v4;
        return a;
    }
    // The first Block2 id of the event type in the shipped data.
    // The latest of the type: a test's own row comes before the shipped ones.
    int blockOfType(const std::string& type, int dialog)
    {
        // A dialog of 0 asks for a block without a dialogue, any other value for one with a
        // dialogue. The highest id wins, so rows the tests insert from 990001 up are found before
        // lower ones.
        return scalar("SELECT _id FROM data.Block2 WHERE eventType = '" + type + "' AND preDialogId " +
                      (dialog == 0 ? "= 0" : "!= 0") + " ORDER BY _id DESC LIMIT 1;");
    }
    // Runs the scheduled steps at once and in order, whatever delay each was given, so that a test
    // sees their effects without waiting.
    void runTimed()
    {
        // The list is taken out before any step runs: a step that schedules another adds to a
        // fresh list rather than to the one being walked, and the new step waits for the next
        // call. The clear gives the moved-from list a known state.
        auto steps = std::move(screens.timed);
        screens.timed.clear();
        for (auto& [seconds, step] : steps) {
            step();
        }
    }
    // Built from the inherited host and screens, which exist by then because base members are
    // constructed first.
    KVMapActionHandlers handlers{host, screens};
};

TEST_F(MapActionHandlersTest, ScreensOpenedByTheirActions)
{
    struct Case {
        const char* name;
        MapAction served;
        std::vector<std::string> calls;
    };
    // The lists are compared whole, so order counts: where input is switched off, that comes
    // before the screen opens. For type 8 the secondId chooses between orbit (0) and landing (1),
    // and a landing lays the orbit down first, with a cut instead of a fade, before the zone hub.
    const std::vector<Case> cases = {
        {"galactic map", action(4), {"touch off", "galacticMap"}},
        {"atlas", action(5, 3), {"worldList 3"}},
        {"factions", action(6, 3), {"rankList 3"}},
        {"crew list", action(7), {"touch off", "crewList"}},
        {"gate jump", action(9, 12), {"touch off", "gateJump 12"}},
        {"no gate", action(9, 0), {}},
        {"orbit", action(8, 4, 0), {"touch off", "visiting", "orbit 4 fade"}},
        {"landing", action(8, 4, 1), {"touch off", "visiting", "orbit 4 cut", "touch off", "zoneHub 0"}},
        {"game over", action(16), {"gameOver 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens.calls.clear();
        switch (c.served.type) {
        case 4: handlers.openGalacticMap(MapAction{c.served}); break;
        case 5: handlers.openAtlas(c.served); break;
        case 6: handlers.openFactions(c.served); break;
        case 7: handlers.openCrewManifest(); break;
        case 8: handlers.handleArrival(c.served); break;
        case 9: handlers.handleGateJump(c.served); break;
        case 16: handlers.handleGameOver(); break;
        default: FAIL();
        }
        EXPECT_EQ(screens.calls, c.calls);
    }
    // The orbit and the landing save once each; no other case in the table runs a checkpoint.
    EXPECT_EQ(host.checkpoints, 2) << "arrival saves the turn first";

    // Input goes off before the gate jump screen is made, so a failure to make it has to switch
    // input on again, or the map would stay deaf to touches.
    screens.gateJumpMade = false;
    screens.calls.clear();
    handlers.handleGateJump(action(9, 12));
    EXPECT_EQ(screens.calls.back(), "touch on") << "input back when the screen cannot be made";
}

TEST_F(MapActionHandlersTest, CrewActionsGoToTheirOperations)
{
    handlers.openShipStatus();
    handlers.routePendingCombat(false);
    // The first draw is the number of crew picked, the second the amount:
    // a seed whose two draws differ tells them apart.
    unsigned seed = 4;
    int picks = 0;
    int amount = 0;
    // Both numbers start at 0, so at least one seed is tried. The loop's step still runs after the
    // seed that worked: if seed 4 gives two different draws, seed is 5 on leaving, which is why
    // seed - 1 is set again below.
    for (; seed < 100 && picks == amount; ++seed) {
        setRandomState(seed);
        picks = rollDie(5);
        amount = rollDie(5);
    }
    // Fails here if every seed up to 99 drew two equal numbers, since the check on the pair could
    // then not tell them apart.
    ASSERT_NE(picks, amount);
    setRandomState(seed - 1);
    handlers.handleSpiritLoss(action(20, 2, 3));
    EXPECT_EQ(host.shipStatus, 1);
    EXPECT_EQ(host.pendingCombats, 1);
    ASSERT_EQ(host.spiritLosses.size(), 1u);
    // The number of crew is drawn first but handed over second, so a mix-up of the two would show
    // here.
    EXPECT_EQ(host.spiritLosses[0], std::make_pair(amount, picks));
    // With both ids at 0 the operation is still called, with nothing to lose and nobody picked.
    handlers.handleSpiritLoss(action(20, 0, 0));
    EXPECT_EQ(host.spiritLosses.back(), std::make_pair(0, 0));
}

TEST_F(MapActionHandlersTest, AMutinyWaitsAsAPendingCombat)
{
    handlers.handleMutiny();
    // The mutiny is stored as a pending combat row of type 3 in state 0, and score 26 goes up by
    // one. The turn is then saved once, and the router is opened to take the combat up.
    EXPECT_EQ(intRows("SELECT combatType, combatState, combatShipId FROM GameCombatPending;"),
              (std::vector<std::vector<int>>{{3, 0, 1}}));
    EXPECT_EQ(host.scores, (std::vector<std::pair<int, int>>{{26, 1}}));
    EXPECT_EQ(host.checkpoints, 1);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"touch off", "combatRouter"}));
}

// A checkpoint that found the save lost has sent the game back to its last
// checkpoint (or stopped it with the folder's box): the handler that ran it
// lays no orbit, landing or router over that (they were pushed anyway, and
// the box waiting for the map to show again never came).
TEST_F(MapActionHandlersTest, AHandlerWhoseCheckpointFoundTheSaveLostOpensNothing)
{
    struct Case {
        const char* name;
        std::function<void()> serve;
    };
    // The calls are wrapped in functions so that they run inside the loop, after checkpointGoesOn
    // has been turned off.
    const std::vector<Case> cases = {
        {"arrival in orbit", [this] { handlers.handleArrival(action(8, 4, 0)); }},
        {"landing", [this] { handlers.handleArrival(action(8, 4, 1)); }},
        {"mutiny", [this] { handlers.handleMutiny(); }},
    };
    host.checkpointGoesOn = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens.calls.clear();
        const int checkpointsBefore = host.checkpoints;
        c.serve();
        // The count shows that the handler did reach its checkpoint, so the empty list below is
        // due to the answer it got. Even "touch off" must be missing: with no screen opened,
        // nothing would switch input back on.
        EXPECT_EQ(host.checkpoints, checkpointsBefore + 1);
        EXPECT_EQ(screens.calls, std::vector<std::string>{});
    }
}

TEST_F(MapActionHandlersTest, AShipContactShowsItsBannerBeforeTheCombat)
{
    // Turn 2634 is the last one on which the asked kind 50 is replaced by kind 3; from 2635 on it
    // is kept, as the end of this test shows.
    setTurn(2634);
    handlers.handleShipContact(action(14, 50, 9, 2));
    ASSERT_EQ(host.combats.size(), 1u);
    EXPECT_EQ(host.combats[0][2], 3) << "a xeno contact before turn 2635 is a kind-3 ship of the quadrant";
    EXPECT_EQ(host.combats[0][1], 2);
    EXPECT_EQ(host.combats[0][3], -1);
    // Two actions are queued: a banner that carries the kind, the value 2 and the combat's own id,
    // and the pending combat itself. Their priorities of 100 and 0 decide which is served first.
    ASSERT_EQ(host.queued.size(), 2u);
    EXPECT_EQ(host.queued[0].type, maptype::kBanner);
    EXPECT_EQ(host.queued[0].priority, 100);
    EXPECT_EQ(host.queued[0].firstId, 28);
    EXPECT_EQ(host.queued[0].secondId, 3);
    EXPECT_EQ(host.queued[0].thirdId, 2);
    EXPECT_EQ(host.queued[0].fourthId, host.combats[0][0]);
    EXPECT_EQ(host.queued[1].type, maptype::kPendingCombat);
    EXPECT_EQ(host.queued[1].priority, 0);
    EXPECT_TRUE(screens.called("travelState 2"));
    EXPECT_TRUE(screens.called("curtain in"));

    // Whatever order they are queued in, the banner is served first.
    KVMapActionQueue queue;
    // The combat is pushed first on purpose: a queue that went by arrival alone would pop it
    // before the banner.
    queue.push(host.queued[1]);
    queue.push(host.queued[0]);
    EXPECT_EQ(queue.pop().type, maptype::kBanner);

    // Only the queued actions are cleared. The combats keep adding up, so the second contact is
    // found at index 1.
    host.queued.clear();
    setTurn(2635);
    handlers.handleShipContact(action(14, 50, 9, 2));
    EXPECT_EQ(host.combats[1][2], 50);
}

TEST_F(MapActionHandlersTest, BannersHoldTheQueueAndRestoreTheHud)
{
    handlers.handleBanner(action(23, 28, 52, 3, -1));
    // The fourth text is compared with itself, so its wording is left open while the other three
    // are fixed.
    EXPECT_EQ(screens.banner, (std::vector<std::string>{"28", "ERROR", "Ship Contact!", screens.banner[3]}));
    EXPECT_TRUE(screens.called("pause"));
    EXPECT_FALSE(screens.called("shipPicture")) << "no ship row: no picture";
    // Showing the banner pauses the queue at once and leaves two steps for later, at 2.4 and 3.0
    // seconds. Once they have run, the queue has resumed, the panel is shown and the curtain is
    // out.
    ASSERT_EQ(screens.timed.size(), 2u);
    EXPECT_FLOAT_EQ(screens.timed[0].first, 2.4f);
    EXPECT_FLOAT_EQ(screens.timed[1].first, 3.0f);
    runTimed();
    EXPECT_TRUE(screens.called("resume"));
    EXPECT_TRUE(screens.called("panel shown"));
    EXPECT_TRUE(screens.called("curtain out"));

    handlers.handleBanner(action(23, 1));
    EXPECT_EQ(screens.banner[1], "Quad 1");
    EXPECT_EQ(screens.banner[2], "Entering");
    // Entering a quadrant makes its remark by the time the banner's steps have run, so they are
    // run before it is looked for.
    runTimed();
    EXPECT_TRUE(screens.called("remark"));

    handlers.handleBanner(action(23, 42));
    EXPECT_EQ(screens.banner[1], "Crew Mutiny!");
}

TEST_F(MapActionHandlersTest, StoryEventsByTheirType)
{
    // A recruit block without a dialogue, and the same with one.
    exec("INSERT INTO data.Block2 (_id, blockName, eventType, eventId, preDialogId) VALUES "
         "(990001, 'recruit', 'RecruitEvent', 5, 0), (990002, 'recruit talk', 'RecruitEvent', 5, 7);");
    // Block 990002 has a dialogue and is passed over. The check on the id makes sure the test's
    // own row is played, whose eventId 5 is expected below.
    const int recruit = blockOfType("RecruitEvent", 0);
    ASSERT_EQ(recruit, 990001);
    {
        host.zoneId = 100;
        handlers.handleStoryEvent(action(2, -1, recruit));
        EXPECT_EQ(host.recruits.size(), 1u);
        EXPECT_EQ(host.recruits[0].first, 5);
        EXPECT_EQ(host.recruits[0].second, 100);
        EXPECT_TRUE(screens.called("outcomes"));
    }

    // Without a zone the recruit joins in a zone of the quadrant's faction nearby.
    {
        // With zoneId at 0 the handler has to find a zone itself; the one expected is zone 100
        // from the set-up.
        route(1, 1, 0);
        host.zoneId = 0;
        handlers.handleStoryEvent(action(2, -1, recruit));
        ASSERT_EQ(host.recruits.size(), 2u);
        EXPECT_EQ(host.recruits[1].second, 100);
    }

    screens.calls.clear();
    // The ship is set moving so that the stop can be seen, and set still again afterwards so that
    // the dialogue case starts from rest.
    host.ship->setMoving(true);
    const int event = blockOfType("Event", 0);
    ASSERT_NE(event, -99);
    handlers.handleStoryEvent(action(2, -1, event));
    EXPECT_TRUE(screens.called("stopTravel")) << "the ship stops first";
    EXPECT_TRUE(screens.called("sound 24"));
    EXPECT_TRUE(screens.called("outcomes"));
    host.ship->setMoving(false);

    const int dialog = 990002;
    {
        screens.calls.clear();
        // A block with a dialogue goes to the block player, and no outcomes are shown by the
        // handler itself.
        handlers.handleStoryEvent(action(2, -1, dialog));
        EXPECT_TRUE(screens.called("blockPlayer " + std::to_string(dialog)));
        EXPECT_FALSE(screens.called("outcomes"));
    }
}

// A region's story kept due since its test plays once: the row goes in the
// step that plays it (the outcomes here, the player's own for a dialogue),
// and one played already is not played again.
TEST_F(MapActionHandlersTest, ARegionStoryKeptDuePlaysOnce)
{
    exec("INSERT INTO data.Block2 (_id, blockName, eventType, eventId, preDialogId) VALUES "
         "(990003, 'told', 'Event', 0, 0), (990004, 'talked', 'DialogEvent', 0, 7);");
    // Writes a due row marked as queued and as a map story, and returns its id, which the action
    // then carries in thirdId.
    const auto keptDue = [&](int blockId) {
        gamedb::DueBlock due;
        due.blockId = blockId;
        due.factionId = 1;
        due.queued = true;
        due.mapStory = true;
        return sgtest::ownRows([&] { return gamedb::insertGameBlockDue(db, due); });
    };
    const int told = keptDue(990003);
    ASSERT_GT(told, 0);
    EXPECT_TRUE(gamedb::readGameBlockDue(db, told)->mapStory);
    handlers.handleStoryEvent(action(2, -1, 990003, told));
    EXPECT_TRUE(screens.called("outcomes"));
    EXPECT_FALSE(gamedb::readGameBlockDue(db, told).has_value()) << "played with its outcomes, the row goes";
    screens.calls.clear();
    // The same action is served again with its row gone. The missing row is what marks the story
    // as played, so nothing may open.
    handlers.handleStoryEvent(action(2, -1, 990003, told));
    EXPECT_FALSE(screens.called("outcomes")) << "a story played already is not played twice";

    const int talked = keptDue(990004);
    handlers.handleStoryEvent(action(2, -1, 990004, talked));
    // The player gets the due row's id along with the block's, as it is the one to remove the row.
    // If the handler removed it here, a dialogue that never came to play would be lost.
    EXPECT_TRUE(screens.called("dueBlockPlayer " + std::to_string(talked) + " 990004"));
    EXPECT_FALSE(screens.called("blockPlayer 990004"));
    EXPECT_TRUE(gamedb::readGameBlockDue(db, talked).has_value()) << "the player lets the row go as it plays";
}

TEST_F(MapActionHandlersTest, ANewContactIsOfTheFactionDrawn)
{
    // Indexed by faction - 1: faction 1 has contact 63, faction 2 has 62, and so on. The loops
    // check that no draw for one faction gives the contact of another; they do not ask for its own
    // to come up.
    const int factionContacts[9] = {63, 62, 44, 61, 60, 22, 59, 26, 31};
    for (int faction = 1; faction <= 9; ++faction) {
        for (int draw = 0; draw < 20; ++draw) {
            const int kind = handlers.rollNewContactKind(faction, 5);
            for (int other = 1; other <= 9; ++other) {
                if (other != faction) {
                    ASSERT_NE(kind, factionContacts[other - 1]) << "faction " << faction;
                }
            }
        }
    }
    // In phase 12 contact 62 keeps its weight for faction 2 only.
    sgtest::ownRows([&] { db.insertGameState(23, 12); });
    for (int draw = 0; draw < 50; ++draw) {
        ASSERT_NE(handlers.rollNewContactKind(3, 5), 62);
    }

    // The action's firstId is the faction, and the new contact is placed in zone 100 from the
    // set-up.
    handlers.handleZoneRoll(action(21, 2));
    ASSERT_EQ(host.contactsCreated.size(), 1u);
    EXPECT_EQ(host.contactsCreated[0][1], 2);
    EXPECT_EQ(host.contactsCreated[0][2], 100);
}

// The kinds a new contact can be, by the zone's law, the story phase and the
// faction: every kind with a weight comes up in enough draws, no other does.
TEST_F(MapActionHandlersTest, TheContactKindsOfEachLawPhaseAndFaction)
{
    // The base sets for low and high law. Each case below starts from one of them: law 2 from low,
    // laws 5 and 9 from high.
    const std::set<int> low = {2,  3,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 23, 24,
                               25, 30, 32, 35, 36, 45, 47, 48, 51, 54, 65, 66, 67, 68, 69, 70, 79};
    const std::set<int> high = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                20, 21, 23, 24, 25, 27, 28, 29, 30, 32, 34, 35, 36, 37, 38, 45, 46, 47,
                                48, 49, 51, 54, 58, 65, 66, 67, 68, 69, 70, 79, 80, 81, 82, 83, 85, 86};
    // The set is passed by value, so the base sets stay as they are. Kinds are added before others
    // are dropped; adding one already there, like 66 in phase 12, or dropping one that is not,
    // like 18 at low law, changes nothing.
    const auto with = [](std::set<int> set, std::initializer_list<int> add, std::initializer_list<int> drop) {
        set.insert(add);
        for (int kind : drop) {
            set.erase(kind);
        }
        return set;
    };
    const struct {
        const char* name;
        int lawType, phase, faction;
        std::set<int> kinds;
    } cases[] = {
        {"low law", 2, 0, 2, with(low, {62}, {})},
        {"phase 1 without a faction", 5, 1, 0, with(high, {50, 57}, {36})},
        {"phase 3 drops five", 2, 3, 9, with(low, {31}, {48, 19, 51, 18, 65})},
        {"phase 4 at high law", 9, 4, 3, with(high, {78, 44, 4, 38, 37, 17, 18, 27, 28, 29, 34}, {})},
        {"phase 12 loses 62 to the faction rule", 5, 12, 3, with(high, {57, 66, 25, 44}, {})},
        {"phase 12 keeps 62 for its faction", 5, 12, 2, with(high, {57, 66, 25, 62}, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the states of the case before are removed first. Phase
        // 0 is then the absence of a row, and phase 4 needs state 31 besides state 23.
        exec("DELETE FROM GameState WHERE stateType IN (23, 31);");
        if (c.phase != 0) {
            sgtest::ownRows([&] { db.insertGameState(23, c.phase); });
        }
        if (c.phase == 4) {
            sgtest::ownRows([&] { db.insertGameState(31, 1); });
        }
        // Each case starts from the same seed, so its 3000 draws do not depend on the cases before
        // it. Comparing whole sets catches both a kind that never comes up and one that should
        // not.
        setRandomState(7);
        std::set<int> seen;
        for (int draw = 0; draw < 3000; ++draw) {
            seen.insert(handlers.rollNewContactKind(c.faction, c.lawType));
        }
        EXPECT_EQ(seen, c.kinds);
    }
}

TEST_F(MapActionHandlersTest, QueuedActionsReachTheirHandlersThroughTheTurnProcessing)
{
    // The turn host comes before the processor and the runner that use it, so it is destroyed
    // after them.
    storytest::RecordingTurnHost turnHost;
    turnHost.db = &db;
    turnHost.data = &data;
    turnHost.gameData = gameData;
    turnHost.ship = host.ship;
    KVTurnStoryProcessor turns(turnHost, screens);
    KVMapActionRunner::Hooks hooks;
    hooks.saveDb = [this] { return db.getDb(); };
    KVMapActionRunner runner(&turns, hooks);
    const std::vector<std::pair<MapAction, std::string>> served = {
        {action(3), "shipStatus"},       {action(4), "galacticMap"},  {action(5, 1), "worldList 1"},
        {action(6, 1), "rankList 1"},    {action(7), "crewList"},     {action(9, 5), "gateJump 5"},
        {action(16), "gameOver 7"},      {action(23, 42), "pause"},
    };
    for (const auto& [mapAction, call] : served) {
        SCOPED_TRACE(call);
        screens.calls.clear();
        runner.push(mapAction);
        // With the timer already at its interval, an update of zero seconds serves the action
        // pushed just before.
        runner.queueTimer = runner.queueInterval;
        runner.update(0.0f);
        EXPECT_TRUE(screens.called(call));
    }
    EXPECT_EQ(runner.failedActions, 0);

    // A new contact of the faction through the turn processing's own contact maker.
    runner.push(action(21, 2));
    runner.queueTimer = runner.queueInterval;
    runner.update(0.0f);
    EXPECT_EQ(runner.failedActions, 0);
    // The handlers in the tests above only had their contact requests recorded; here the turn
    // processing writes a real row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContact WHERE factionId = 2;"), 1);
}

TEST_F(MapActionHandlersTest, TheGalaxyUpdateAndTheBlockEngineReachTheStory)
{
    storytest::RecordingTurnHost turnHost;
    turnHost.db = &db;
    turnHost.data = &data;
    turnHost.gameData = gameData;
    turnHost.ship = host.ship;
    KVTurnStoryProcessor turns(turnHost, screens);

    planet(20, 11, 2);
    turns.updatePlanetRumors();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorPlanet;"), 1);
    // A conflict that ended on turn 20, with scores of 2 and 9, is settled by the update and its
    // row removed.
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2, regionId, gameContactId, factionScorePlayer, factionScore2Player, blockId) VALUES "
         "(1, 3, 10, 20, 4, 2, 9, 0, 0, 0, 0, 0);");
    turns.updateFactionConflicts();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameConflict;"), 0);

    // One block serves both directions: preCode1 is a condition that is tested, postCode1 an
    // effect that is applied, here setting state 12 to 50.
    KVEBlock2Model* block = KVEBlock2Model::create();
    block->setPreCode1(10);
    EXPECT_TRUE(turns.blockEngineDelegate().testBlockCode(block)) << "no guests, room for two";
    block->setPostCode1(12);
    turns.blockEngineDelegate().applyBlockEffects(block);
    EXPECT_EQ(state(12), 50);
}

}  // namespace
