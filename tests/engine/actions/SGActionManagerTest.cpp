#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "actions/SGActionManager.h"
#include "actions/SGScheduler.h"
#include "nodes/SGNode.h"

namespace {

using actionstest::CallLog;
using actionstest::Owned;
using actionstest::Probe;
using actionstest::ProbeAction;
using actionstest::ProbeInstant;
using sg::kSGPrioritySystem;
using sg::SGActionManager;
using sg::SGNode;
using sg::SGScheduler;

constexpr float kDt = 0.25f;

// A manager driven, as in the running engine, by a scheduler update entry at
// the system priority.
class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler->scheduleUpdateForTarget(manager.get(), kSGPrioritySystem, false); }

    SGNode* node()
    {
        m_nodes.push_back(std::make_unique<Owned<SGNode>>(new SGNode()));
        return m_nodes.back()->get();
    }
    ProbeAction* action(const std::string& name, float duration = 1.0f)
    {
        m_actions.push_back(std::make_unique<Owned<ProbeAction>>(ProbeAction::make(duration, name, &log)));
        return m_actions.back()->get();
    }
    void frame() { scheduler->update(kDt); }
    CallLog takeLog()
    {
        CallLog taken;
        taken.swap(log);
        return taken;
    }

    CallLog log;
    // Destroyed in reverse order: the scheduler, then the manager (releasing
    // its actions and nodes), then the test's own references.
    std::vector<std::unique_ptr<Owned<SGNode>>> m_nodes;
    std::vector<std::unique_ptr<Owned<ProbeAction>>> m_actions;
    Owned<SGActionManager> manager{new SGActionManager()};
    Owned<SGScheduler> scheduler{new SGScheduler()};
};

TEST_F(ActionManagerTest, AnAddedActionStartsAtOnceAndItsRecordHoldsBoth)
{
    SGNode* n = node();
    ProbeAction* a = action("a");
    manager->addAction(a, n, false);
    EXPECT_EQ(a->getTarget(), n);
    EXPECT_TRUE(a->isFirstTick());
    EXPECT_EQ(a->retainCount(), 2u);
    EXPECT_EQ(n->retainCount(), 2u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(n), 1u);
}

TEST_F(ActionManagerTest, AFinishedActionIsStoppedRemovedAndReleased)
{
    SGNode* n = node();
    ProbeAction* a = action("a", 0.5f);
    manager->addAction(a, n, false);
    frame();
    frame();
    EXPECT_EQ(a->stops, 0);
    frame();
    EXPECT_EQ(a->updates, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_EQ(a->getStartTarget(), n);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(n->retainCount(), 1u);
    frame();
    EXPECT_EQ(a->steps, 3);
}

TEST_F(ActionManagerTest, AnInstantActionIsAppliedStoppedAndRemovedInItsFirstFrame)
{
    SGNode* n = node();
    Owned<ProbeInstant> instant(new ProbeInstant("i", &log));
    manager->addAction(instant.get(), n, false);
    frame();
    EXPECT_EQ(instant->updates, (std::vector<float>{1.0f}));
    EXPECT_EQ(instant->stops, 1);
    EXPECT_EQ(instant->retainCount(), 1u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(n), 0u);
}

TEST_F(ActionManagerTest, ActionsRunByNodeInFirstActionOrderThenInOrderAdded)
{
    SGNode* first = node();
    SGNode* second = node();
    manager->addAction(action("a1"), first, false);
    manager->addAction(action("b1"), second, false);
    manager->addAction(action("a2"), first, false);
    manager->addAction(action("a3"), first, false);
    manager->addAction(action("a4"), first, false);
    manager->addAction(action("a5"), first, false);  // grows the array past 4
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"a1", "a2", "a3", "a4", "a5", "b1"}));
}

TEST_F(ActionManagerTest, ActionsRunBeforeEveryOtherUpdateEntry)
{
    SGNode* n = node();
    Owned<Probe> early(new Probe("early", &log));
    scheduler->scheduleUpdateForTarget(early.get(), -1000, false);
    manager->addAction(action("act"), n, false);
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"act", "early.update"}));
    scheduler.reset();
}

// ---------------------------------------------------------------------------
// Removal

TEST_F(ActionManagerTest, RemovalByTagTakesOnlyTheFirstMatchOnThatNode)
{
    SGNode* n = node();
    SGNode* other = node();
    ProbeAction* x = action("x");
    ProbeAction* y = action("y");
    ProbeAction* z = action("z");
    x->setTag(5);
    y->setTag(5);
    z->setTag(6);
    manager->addAction(x, n, false);
    manager->addAction(y, n, false);
    manager->addAction(z, n, false);

    struct Case {
        int tag;
        SGNode* target;
        CallLog remaining;
    };
    const std::vector<Case> cases = {
        {9, n, {"x", "y", "z"}},      // no such tag
        {5, other, {"x", "y", "z"}},  // other node has no record
        {5, n, {"y", "z"}},           // first of two
        {5, n, {"z"}},
        {6, n, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        manager->removeActionByTag(c.tag, c.target);
        frame();
        EXPECT_EQ(takeLog(), c.remaining);
    }
    EXPECT_EQ(x->stops, 0);  // removal does not stop
    EXPECT_EQ(x->retainCount(), 1u);
    EXPECT_EQ(n->retainCount(), 1u);
}

TEST_F(ActionManagerTest, RemovalByIdentityTargetAndAll)
{
    SGNode* n = node();
    SGNode* m = node();
    ProbeAction* a = action("a");
    ProbeAction* b = action("b");
    ProbeAction* c = action("c");
    ProbeAction* stranger = action("stranger");
    manager->addAction(a, n, false);
    manager->addAction(b, n, false);
    manager->addAction(c, m, false);

    manager->removeAction(nullptr);
    manager->removeAction(stranger);  // never started
    stranger->startWithTarget(n);
    manager->removeAction(stranger);  // started on a node with a record, not in it
    manager->removeAllActionsFromTarget(nullptr);
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"a", "b", "c"}));

    manager->removeAction(a);
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"b", "c"}));

    manager->removeAllActionsFromTarget(m);
    EXPECT_EQ(m->retainCount(), 1u);
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"b"}));

    manager->addAction(c, m, false);
    manager->removeAllActions();
    frame();
    EXPECT_TRUE(takeLog().empty());
    for (auto* object : {a, b, c}) {
        EXPECT_EQ(object->retainCount(), 1u);
    }
    EXPECT_EQ(n->retainCount(), 1u);
    EXPECT_EQ(m->retainCount(), 1u);
}

TEST_F(ActionManagerTest, DestroyingTheManagerReleasesActionsAndNodes)
{
    SGNode* n = node();
    ProbeAction* a = action("a");
    manager->addAction(a, n, false);
    scheduler.reset();
    manager.reset();
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(n->retainCount(), 1u);
}

// ---------------------------------------------------------------------------
// Pausing

TEST_F(ActionManagerTest, APausedNodeAccumulatesNoTimeAndContinuesWhereItStood)
{
    SGNode* n = node();
    ProbeAction* a = action("a");
    manager->addAction(a, n, false);
    frame();
    frame();
    manager->pauseTarget(n);
    EXPECT_TRUE(manager->isTargetPaused(n));
    frame();
    frame();
    frame();
    manager->resumeTarget(n);
    frame();
    EXPECT_EQ(a->updates, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    EXPECT_EQ(a->getElapsed(), 0.5f);
}

TEST_F(ActionManagerTest, ARecordKeepsThePausedFlagItWasCreatedWith)
{
    SGNode* n = node();
    ProbeAction* a = action("a");
    ProbeAction* b = action("b");
    manager->addAction(a, n, true);
    manager->addAction(b, n, false);  // existing record: stays paused
    EXPECT_EQ(b->getTarget(), n);     // started all the same
    frame();
    EXPECT_TRUE(takeLog().empty());
    manager->resumeTarget(n);
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"a", "b"}));
    manager->pauseTarget(node());  // no record: nothing
}

// ---------------------------------------------------------------------------
// Changes made from inside a step

TEST_F(ActionManagerTest, AnActionStoppingAllOfItsNodesActionsFinishesItsStepFirst)
{
    SGNode* n = node();
    SGNode* later = node();
    ProbeAction* a = action("a");
    ProbeAction* b = action("b");
    ProbeAction* c = action("c", 0.0f);
    manager->addAction(a, n, false);
    manager->addAction(b, n, false);
    manager->addAction(c, later, false);
    a->onStep = [&] {
        manager->removeAllActionsFromTarget(n);
        // Kept alive through its own step; the record until its loop ends.
        EXPECT_EQ(a->retainCount(), 2u);
        EXPECT_EQ(n->retainCount(), 2u);
    };
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"a", "c"}));
    EXPECT_EQ(a->stops, 0);  // neither asked whether done nor stopped
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(n->retainCount(), 1u);
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"c"}));
}

TEST_F(ActionManagerTest, RemovingAnEarlierActionStillStepsEveryRemainingOneOnce)
{
    SGNode* n = node();
    ProbeAction* a = action("a");
    ProbeAction* b = action("b");
    ProbeAction* c = action("c");
    ProbeAction* d = action("d");
    for (auto* each : {a, b, c, d}) {
        manager->addAction(each, n, false);
    }
    b->onStep = [&] {
        manager->removeAction(a);
        b->onStep = nullptr;
    };
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"a", "b", "c", "d"}));
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"b", "c", "d"}));
}

TEST_F(ActionManagerTest, AnActionRemovingItselfIsReleasedAfterItsStepWithoutAStop)
{
    SGNode* n = node();
    ProbeAction* a = action("a", 0.0f);  // would also report done
    ProbeAction* b = action("b");
    manager->addAction(a, n, false);
    manager->addAction(b, n, false);
    a->onStep = [&] { manager->removeActionByTag(sg::kSGActionTagInvalid, n); };
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"a", "b"}));
    EXPECT_EQ(a->stops, 0);
    EXPECT_EQ(a->getTarget(), n);
    EXPECT_EQ(a->retainCount(), 1u);
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"b"}));
}

TEST_F(ActionManagerTest, ActionsAddedDuringAStepRunThisFrameUnlessTheWalkPassedTheirNode)
{
    SGNode* first = node();
    SGNode* second = node();
    SGNode* fresh = node();
    ProbeAction* a = action("a");
    ProbeAction* b = action("b");
    ProbeAction* own = action("own");
    ProbeAction* passed = action("passed");
    ProbeAction* newcomer = action("newcomer");
    manager->addAction(a, first, false);
    manager->addAction(b, second, false);
    b->onStep = [&] {
        manager->addAction(own, second, false);       // same record: after the others
        manager->addAction(passed, first, false);     // record already walked
        manager->addAction(newcomer, fresh, false);   // new record at the end of the walk
        b->onStep = nullptr;
    };
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"a", "b", "own", "newcomer"}));
    // Started when added, so the first step of each is its first tick.
    EXPECT_EQ(own->updates, (std::vector<float>{0.0f}));
    EXPECT_EQ(newcomer->updates, (std::vector<float>{0.0f}));
    frame();
    EXPECT_EQ(takeLog(), (CallLog{"a", "passed", "b", "own", "newcomer"}));
    EXPECT_EQ(passed->updates, (std::vector<float>{0.0f}));
}

TEST_F(ActionManagerTest, AStopThatRemovesItsNodesActionsLeavesNothingBehind)
{
    SGNode* n = node();
    ProbeAction* a = action("a", 0.0f);
    ProbeAction* b = action("b");
    manager->addAction(a, n, false);
    manager->addAction(b, n, false);
    a->onStop = [&] { manager->removeAllActionsFromTarget(n); };
    frame();
    frame();  // a completes; its stop clears the node
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    EXPECT_EQ(n->retainCount(), 1u);
    takeLog();
    frame();
    EXPECT_TRUE(takeLog().empty());
}

// ---------------------------------------------------------------------------
// Refused input

TEST_F(ActionManagerTest, NullArgumentsAndASecondAddOfTheSameActionAreRefused)
{
    SGNode* n = node();
    ProbeAction* a = action("a");
    manager->addAction(nullptr, n, false);
    manager->addAction(a, nullptr, false);
    EXPECT_EQ(n->retainCount(), 1u);
    EXPECT_EQ(a->retainCount(), 1u);

    manager->addAction(a, n, false);
    frame();
    manager->addAction(a, n, false);  // would restart it and step it twice a frame
    frame();
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(n), 1u);
    EXPECT_EQ(a->updates, (std::vector<float>{0.0f, 0.25f}));
    EXPECT_EQ(a->retainCount(), 2u);
}

// A recoverable failure raised in an action's step ends that step alone: the
// node's other actions step in the same frame, and the next frame steps both
// again.
TEST_F(ActionManagerTest, ARecoverableFailureEndsOnlyTheStepThatRaisedIt)
{
    actionstest::TakesRecoverableFailures handler;
    SGNode* n = node();
    ProbeAction* a = action("a", 10.0f);
    ProbeAction* b = action("b", 10.0f);
    manager->addAction(a, n, false);
    manager->addAction(b, n, false);
    a->onStep = [] { throw actionstest::RecoverableFailure(); };
    EXPECT_NO_THROW(frame());
    EXPECT_NO_THROW(frame());
    EXPECT_EQ(takeLog(), (CallLog{"a", "b", "a", "b"}));
    EXPECT_EQ(handler.taken, 2);
}

}  // namespace
