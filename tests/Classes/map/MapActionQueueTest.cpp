/*
 * Checks the map's action queue, the runner that serves it in timed steps, and the undo around
 * each action when a save is attached. Pushed actions wait by priority; update fills a timer, and
 * a later call takes one action off the queue and serves it, usually through the turns object,
 * here a recorder. With a saveDb hook the action runs inside the save's open transaction, and an
 * exception undoes that action's writes alone. If the transaction itself is gone, the runner
 * refuses to serve and reports the loss through a hook.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "Classes/map/RecordingTurns.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "state/KVMapAction.h"
#include "map/KVMapActionRunner.h"
#include "support/SGOwnRows.h"

namespace {

// firstId tells entries of equal type and priority apart, and the save tests also write it as the
// ship's destination tile.
MapAction queueEntry(int type, int priority, int firstId = -1)
{
    MapAction action = MapAction::ofType(type, priority);
    action.firstId = firstId;
    return action;
}

TEST(MapActionQueueTest, DefaultActionAndPriorityOrder)
{
    const MapAction none;
    EXPECT_EQ(none.firstId, -1);
    EXPECT_EQ(none.sixthId, -1);
    EXPECT_EQ(none.priority, 0);
    EXPECT_EQ(none.type, 0);

    KVMapActionQueue queue;
    // Pushed neither in rising nor in falling order, so the result can't come from push order: the
    // highest priority leaves first and negative ones come after 0.
    queue.push(queueEntry(8, 0));
    queue.push(queueEntry(9, 100));
    queue.push(queueEntry(15, -100));
    EXPECT_EQ(queue.pop().priority, 100);
    EXPECT_EQ(queue.pop().priority, 0);
    EXPECT_EQ(queue.pop().priority, -100);
    EXPECT_TRUE(queue.empty());
}

TEST(MapActionQueueTest, EqualPrioritiesLeaveInTheHeapsOwnOrder)
{
    struct Case {
        int entries;
        std::vector<int> order;
    };
    // Equal priorities are not first in, first out. The orders match a binary heap that takes the
    // right child on a tie: from [1, 2, 3, 4], popping 1 leaves [3, 2, 4], so 3 leaves before 2.
    // With three entries, popping 1 leaves [2, 3] and the order looks unchanged. Actions that must
    // run in sequence need different priorities.
    const Case cases[] = {{3, {1, 2, 3}}, {4, {1, 3, 2, 4}}};
    for (const Case& c : cases) {
        KVMapActionQueue queue;
        for (int i = 1; i <= c.entries; ++i) {
            queue.push(queueEntry(2, 0, i));
        }
        std::vector<int> order;
        while (!queue.empty()) {
            order.push_back(queue.pop().firstId);
        }
        EXPECT_EQ(order, c.order) << c.entries << " entries";
    }
}

class MapActionRunnerTest : public ::testing::Test {
protected:
    maptest::RecordingTurns turns;
    int travelSteps = 0;
    // Without a saveDb hook the actions are served with no database and no undo. turns is declared
    // first because the runner holds its address: it is built before the runner and destroyed
    // after it.
    KVMapActionRunner runner{&turns, KVMapActionRunner::Hooks{.travelStep = [this] { ++travelSteps; }}};

    // Frames of 1/60 s until the seconds have passed.
    void frames(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            runner.update(1.0f / 60.0f);
        }
    }
};

TEST_F(MapActionRunnerTest, OneActionPerStepEvenWithALongFrame)
{
    runner.push(queueEntry(3, 0));
    runner.push(queueEntry(7, 0));
    runner.update(5.0f);  // fills the timer, serves nothing
    EXPECT_TRUE(turns.served.empty());
    // The timer is full from the call before, so this one serves. Its own 5 seconds are not added;
    // otherwise the next call would find the timer full again and serve the second action.
    runner.update(5.0f);
    EXPECT_EQ(turns.served.size(), 1u);
    runner.update(0.0f);
    EXPECT_EQ(turns.served.size(), 1u) << "the step that serves does not also run the timer";
}

TEST_F(MapActionRunnerTest, StepsComeEveryIntervalAndFasterAtDoubleSpeed)
{
    // At most 5 of the 20 are served in the first second, which leaves enough for the 14 or more
    // expected at fast speed.
    for (int i = 0; i < 20; ++i) {
        runner.push(queueEntry(22, 0));
    }
    frames(1.0f);
    const size_t normal = turns.served.size();
    EXPECT_GE(normal, 4u);
    EXPECT_LE(normal, 5u);
    turns.served.clear();
    runner.setFastSpeed(true);
    frames(1.0f);
    EXPECT_GE(turns.served.size(), 14u);
}

TEST_F(MapActionRunnerTest, PausedOrBusyHoldsTheQueue)
{
    // Either flag must hold the queue by itself. The runner is shared by both rows, and the size
    // of 1 relies on the first row having emptied the queue.
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "busy");
        turns.served.clear();
        runner.paused = paused;
        runner.busy = !paused;
        runner.push(queueEntry(11, 0));
        frames(2.0f);
        EXPECT_TRUE(turns.served.empty());
        EXPECT_EQ(runner.queue().size(), 1);
        runner.paused = false;
        runner.busy = false;
        // Long enough for one step at normal speed but too short for two, so the two held seconds
        // must not have built up extra steps.
        frames(0.25f);
        EXPECT_EQ(turns.served.size(), 1u);
    }
}

TEST_F(MapActionRunnerTest, UnknownTypesAreConsumedAloneAndTypeTenWaitsForItsRequest)
{
    runner.push(queueEntry(1, 10));
    runner.push(queueEntry(10, 5));
    runner.push(queueEntry(15, 0));
    // A full timer and a frame of 0 seconds serve exactly one queue entry, with no need to count
    // frames.
    runner.queueTimer = runner.queueInterval;
    runner.update(0.0f);
    EXPECT_TRUE(turns.served.empty()) << "type 1 is dropped";
    EXPECT_EQ(runner.queue().size(), 2);
    runner.queueTimer = runner.queueInterval;
    runner.update(0.0f);
    EXPECT_TRUE(turns.served.empty()) << "no refresh without the request";
    // Type 10 outranks type 15, so reaching the travel step here shows that the unrequested
    // refresh was taken off the queue and dropped, not kept for later. Type 15 goes to the hook
    // instead of the turns object.
    runner.queueTimer = runner.queueInterval;
    runner.update(0.0f);
    EXPECT_EQ(travelSteps, 1);

    runner.eventListRefreshRequested = true;
    // The request is used up by serving it, so one request allows one refresh.
    runner.serve(queueEntry(10, 0));
    ASSERT_EQ(turns.served.size(), 1u);
    EXPECT_EQ(turns.served[0].type, 10);
    EXPECT_FALSE(runner.eventListRefreshRequested);
}

// Served against a real save inside its open transaction.
class MapActionSaveTest : public gamedbtest::ShippedSaveTest {
protected:
    maptest::RecordingTurns turns;
    std::vector<std::string> notices;
    int inputOn = 0;
};

TEST_F(MapActionSaveTest, AFailingActionIsUndoneAndTheQueueGoesOn)
{
    const int ship = sgtest::ownRows([&] { return gamedb::createShipDatabase(db, 1, 3, 4, "Kestrel"); });
    exec("begin transaction");  // as the map keeps it while it runs
    KVMapActionRunner runner(&turns, KVMapActionRunner::Hooks{
                                         .saveDb = [this] { return db.getDb(); },
                                         .notifyFailure = [this](const std::string& text) { notices.push_back(text); },
                                         .enableInput = [this] { ++inputOn; }});
    // The write comes before the throw so that a failed action leaves something to undo. One
    // action throws a database error and the other a plain runtime_error; both must be handled
    // alike.
    turns.onServe = [&](const MapAction& action) {
        sgtest::ownRows([&] { gamedb::updateShipDestination(db, ship, action.firstId, action.firstId); });
        if (action.type == maptype::kShipContact) {
            throw CppSQLite3Exception(1, "disk I/O error");
        }
        if (action.type == maptype::kBanner) {
            throw std::runtime_error("no banner");
        }
    };
    // The priorities fix the order: 7 is written and undone, then 8, and 9 stays. The destination
    // therefore keeps its old value after steps 0 and 1.
    runner.push(queueEntry(maptype::kShipContact, 10, 7));
    runner.push(queueEntry(maptype::kBanner, 5, 8));
    runner.push(queueEntry(maptype::kArrival, 0, 9));
    const std::string destination = "SELECT destTileX FROM GameShip WHERE _id=" + std::to_string(ship) + ";";
    const int before = scalar(destination);
    for (int step = 0; step < 3; ++step) {
        runner.queueTimer = runner.queueInterval;
        runner.update(0.0f);
        EXPECT_EQ(scalar(destination), step < 2 ? before : 9) << "step " << step;
    }
    // Failed actions count here too, since each one reached the turns object before it threw.
    EXPECT_EQ(turns.served.size(), 3u);
    EXPECT_EQ(runner.failedActions, 2);
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(inputOn, 2) << "input comes back on after each failure";
    EXPECT_EQ(scalar("SELECT destTileX FROM GameShip WHERE _id=" + std::to_string(ship) + ";"), 9);
    EXPECT_EQ(db.getDb()->isAutoCommit(), false) << "the save's transaction is still open";
}

TEST_F(MapActionSaveTest, AnActionThatRunsTheCheckpointIsServedAndTheNextKeepsItsOwnUndo)
{
    const int ship = sgtest::ownRows([&] { return gamedb::createShipDatabase(db, 1, 3, 4, "Kestrel"); });
    exec("begin transaction");
    KVMapActionRunner runner(&turns, KVMapActionRunner::Hooks{
                                         .saveDb = [this] { return db.getDb(); },
                                         .notifyFailure = [this](const std::string& text) { notices.push_back(text); },
                                         .enableInput = [this] { ++inputOn; }});
    turns.onServe = [&](const MapAction& action) {
        sgtest::ownRows([&] { gamedb::updateShipDestination(db, ship, action.firstId, action.firstId); });
        if (action.type == maptype::kArrival) {
            // The checkpoint: commit, then a fresh transaction.
            exec("commit transaction");
            exec("begin transaction");
        } else {
            throw std::runtime_error("no banner");
        }
    };
    const std::string destination = "SELECT destTileX FROM GameShip WHERE _id=" + std::to_string(ship) + ";";
    EXPECT_TRUE(runner.serve(queueEntry(maptype::kArrival, 0, 12)));
    EXPECT_EQ(runner.failedActions, 0);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(scalar(destination), 12);
    EXPECT_FALSE(db.getDb()->isAutoCommit());

    // Tile 30 is written in the fresh transaction and then undone, back to the 12 that the
    // checkpoint committed.
    EXPECT_FALSE(runner.serve(queueEntry(maptype::kBanner, 0, 30)));
    EXPECT_EQ(scalar(destination), 12) << "the failed action after the checkpoint is undone";
    EXPECT_EQ(runner.failedActions, 1);
}

// SQLite ends the save's transaction itself on a full disk or an I/O error,
// rolling the turn back. No action is served on top of that: a savepoint
// would open a transaction of its own and its release would commit the
// action alone. The map is told instead, before serving or as the failure
// shows, and nothing more reaches the disk.
TEST_F(MapActionSaveTest, AfterTheSaveLostItsTransactionNothingIsServedOrCommitted)
{
    // Created before any case begins its transaction, so the rollbacks below leave the ship's row
    // in place and its destination can still be read.
    const int ship = sgtest::ownRows([&] { return gamedb::createShipDatabase(db, 1, 3, 4, "Kestrel"); });
    const std::string destination = "SELECT destTileX FROM GameShip WHERE _id=" + std::to_string(ship) + ";";
    const int before = scalar(destination);
    struct Case {
        const char* name;
        bool lostBeforeServing;
        size_t served;
    };
    const Case cases[] = {
        {"lost before the action is served", true, 0},
        {"lost by the action's own failure", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SQLite can't nest a begin, so this also depends on the case before having left no
        // transaction open.
        exec("begin transaction");
        int lost = 0;
        turns.served.clear();
        KVMapActionRunner runner(&turns, KVMapActionRunner::Hooks{
                                             .saveDb = [this] { return db.getDb(); },
                                             .notifyFailure = [this](const std::string& text) { notices.push_back(text); },
                                             .enableInput = [this] { ++inputOn; },
                                             .transactionLost = [&lost] { ++lost; }});
        turns.onServe = [&](const MapAction& action) {
            sgtest::ownRows([&] { gamedb::updateShipDestination(db, ship, action.firstId, action.firstId); });
            if (action.type == maptype::kBanner) {
                // Stands for the rollback SQLite does itself: when the exception reaches the
                // runner, the transaction and any savepoint in it are already gone.
                exec("rollback");
                throw CppSQLite3Exception(13, "database or disk is full");
            }
        };
        if (c.lostBeforeServing) {
            exec("rollback");
        }
        // The first case sends an arrival, for which the handler above does not roll back, so the
        // loss can come only from the rollback before serving. The second sends the banner, which
        // loses the transaction while it is served.
        EXPECT_FALSE(runner.serve(queueEntry(c.lostBeforeServing ? maptype::kArrival : maptype::kBanner, 0, 21)));
        EXPECT_EQ(turns.served.size(), c.served);
        EXPECT_EQ(lost, 1) << "the map is told once";
        EXPECT_EQ(scalar(destination), before);
        EXPECT_TRUE(db.getDb()->isAutoCommit()) << "no transaction of the action's own stays open";

        // Nothing has begun a new transaction, so the runner must refuse again. If tile 22 were
        // written now, it would be committed at once, without the rest of the turn.
        EXPECT_FALSE(runner.serve(queueEntry(maptype::kArrival, 0, 22))) << "nor is the next action served";
        EXPECT_EQ(turns.served.size(), c.served);
        EXPECT_EQ(scalar(destination), before) << "nothing was committed";
    }
}

}  // namespace
