#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "actions/SGScheduler.h"

namespace {

using actionstest::CallLog;
using actionstest::Owned;
using actionstest::Probe;
using sg::kSGPrioritySystem;
using sg::kSGRepeatForever;
using sg::SGScheduler;
using sg::sgScheduleSelector;

const sg::SEL_SCHEDULE kTick = sgScheduleSelector(&Probe::tick);
const sg::SEL_SCHEDULE kTock = sgScheduleSelector(&Probe::tock);

class SchedulerTest : public ::testing::Test {
protected:
    Probe* probe(const std::string& name)
    {
        m_probes.push_back(std::make_unique<Owned<Probe>>(new Probe(name, &log)));
        return m_probes.back()->get();
    }

    CallLog takeLog()
    {
        CallLog taken;
        taken.swap(log);
        return taken;
    }

    CallLog log;
    // Declared after the probes' holder so that it goes first: the scheduler
    // releases its targets before the test drops its own references.
    std::vector<std::unique_ptr<Owned<Probe>>> m_probes;
    Owned<SGScheduler> scheduler{new SGScheduler()};
};

// ---------------------------------------------------------------------------
// Update entries: order by priority

struct PriorityCase {
    const char* name;
    std::vector<std::pair<std::string, int32_t>> scheduled;  // in scheduling order
    CallLog expected;
};

TEST_F(SchedulerTest, UpdatesRunByAscendingPriorityThenInSchedulingOrder)
{
    const std::vector<PriorityCase> cases = {
        {"equal negatives keep order, lower comes first",
         {{"a", -5}, {"b", -5}, {"c", -10}},
         {"c.update", "a.update", "b.update"}},
        {"system priority before everything, scheduled last",
         {{"a", -10}, {"z", 0}, {"p", 4}, {"sys", kSGPrioritySystem}},
         {"sys.update", "a.update", "z.update", "p.update"}},
        {"zero band in scheduling order",
         {{"z1", 0}, {"p", 1}, {"z2", 0}, {"n", -1}, {"z3", 0}},
         {"n.update", "z1.update", "z2.update", "z3.update", "p.update"}},
        {"positives ascend, equal ones keep order",
         {{"p9", 9}, {"p1", 1}, {"p5a", 5}, {"p5b", 5}, {"max", INT32_MAX}},
         {"p1.update", "p5a.update", "p5b.update", "p9.update", "max.update"}},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<SGScheduler> local(new SGScheduler());
        CallLog caseLog;
        std::vector<std::unique_ptr<Owned<Probe>>> targets;
        for (const auto& [name, priority] : c.scheduled) {
            targets.push_back(std::make_unique<Owned<Probe>>(new Probe(name, &caseLog)));
            local->scheduleUpdateForTarget(targets.back()->get(), priority, false);
        }
        local->update(0.016f);
        EXPECT_EQ(caseLog, c.expected);
        local.reset();
    }
}

TEST_F(SchedulerTest, SchedulingAnUpdateAgainKeepsItsPlaceAndOnlySetsPaused)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleUpdateForTarget(a, -5, false);
    scheduler->scheduleUpdateForTarget(b, -3, false);
    scheduler->scheduleUpdateForTarget(a, 7, false);  // priority ignored
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.update", "b.update"}));

    scheduler->scheduleUpdateForTarget(a, -5, true);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"b.update"}));
    EXPECT_EQ(a->retainCount(), 2u);  // one entry only
}

TEST_F(SchedulerTest, UpdateReceivesTheFrameDeltaScaledByTheTimeScale)
{
    Probe* a = probe("a");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleSelector(kTick, a, 0.0f, false);
    scheduler->update(0.2f);
    scheduler->setTimeScale(0.5f);
    scheduler->update(0.2f);
    scheduler->setTimeScale(2.0f);
    scheduler->update(0.25f);
    EXPECT_EQ(a->updates, (std::vector<float>{0.2f, 0.1f, 0.5f}));
    EXPECT_EQ(a->ticks, (std::vector<float>{0.1f, 0.5f}));
}

// ---------------------------------------------------------------------------
// Timers

struct TimerCase {
    const char* name;
    float interval;
    uint32_t repeat;
    float delay;
    std::vector<float> deltas;
    std::vector<float> expectedCalls;  // the elapsed value passed to each call
    bool removedAtEnd;
};

TEST_F(SchedulerTest, TimersCallWithTheAccumulatedTime)
{
    std::vector<float> sixtyHz(16, 0.016f);
    const std::vector<TimerCase> cases = {
        {"every frame: silent first update, then each frame's delta", 0.0f, kSGRepeatForever, 0.0f,
         {0.5f, 0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, false},
        {"interval reached by accumulation; excess dropped", 0.2f, kSGRepeatForever, 0.0f,
         sixtyHz, {13 * 0.016f}, false},
        {"a huge delta gives one call, not several", 0.5f, kSGRepeatForever, 0.0f,
         {0.0f, 2.0f, 0.1f, 0.3f}, {2.0f}, false},
        {"delay only: exactly one call at the delay, then removed", 0.0f, 0, 2.0f,
         {0.016f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f}, {2.0f}, true},
        {"finite: repeat + 1 calls", 0.1f, 1, 0.0f,
         {0.0f, 0.1f, 0.1f, 0.1f, 0.1f}, {0.1f, 0.1f}, true},
        {"delay excess carries into the first interval", 1.0f, 2, 0.5f,
         {0.0f, 0.7f, 0.9f, 0.2f, 1.0f, 1.0f}, {0.7f, 1.1f, 1.2f}, true},
        {"endless after a delay", 0.5f, kSGRepeatForever, 1.0f,
         {0.0f, 1.2f, 0.3f, 0.5f}, {1.2f, 0.5f, 0.5f}, false},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<SGScheduler> local(new SGScheduler());
        Owned<Probe> target(new Probe("t", nullptr));
        local->scheduleSelector(kTick, target.get(), c.interval, c.repeat, c.delay, false);
        for (float dt : c.deltas) {
            local->update(dt);
        }
        ASSERT_EQ(target->ticks.size(), c.expectedCalls.size());
        for (size_t i = 0; i < c.expectedCalls.size(); ++i) {
            EXPECT_NEAR(target->ticks[i], c.expectedCalls[i], 1e-5f) << "call " << i;
        }
        EXPECT_EQ(local->isScheduled(kTick, target.get()), !c.removedAtEnd);
        // The timer record holds the only other reference to the target.
        EXPECT_EQ(target->retainCount(), c.removedAtEnd ? 1u : 2u);
        local.reset();
        EXPECT_EQ(target->retainCount(), 1u);
    }
}

TEST_F(SchedulerTest, SchedulingTheSameSelectorAgainOnlyChangesTheInterval)
{
    Probe* a = probe("a");
    scheduler->scheduleSelector(kTick, a, 5.0f, 0, 0.0f, false);
    scheduler->update(0.0f);
    scheduler->update(0.15f);
    scheduler->scheduleSelector(kTick, a, 0.2f, kSGRepeatForever, 0.0f, false);
    scheduler->update(0.1f);  // elapsed kept: 0.25 >= 0.2
    ASSERT_EQ(a->ticks.size(), 1u);
    EXPECT_NEAR(a->ticks[0], 0.25f, 1e-6f);
    // Still the first timer's repeat of 0: that call was its last.
    EXPECT_FALSE(scheduler->isScheduled(kTick, a));
}

TEST_F(SchedulerTest, TimersOfATargetRunInScheduleOrderAndTargetsInFirstScheduleOrder)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleSelector(kTock, b, 0.0f, false);
    scheduler->scheduleSelector(kTock, a, 0.0f, false);
    scheduler->scheduleSelector(kTick, a, 0.0f, false);
    scheduler->scheduleSelector(kTick, b, 0.0f, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"b.tock", "b.tick", "a.tock", "a.tick"}));

    // A target that lost all its timers joins the end when scheduled again.
    scheduler->unscheduleAllForTarget(b);
    scheduler->scheduleSelector(kTick, b, 0.0f, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.tock", "a.tick", "a.tock", "a.tick", "b.tick"}));
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirTimeAndResumeWhereTheyStood)
{
    Probe* a = probe("a");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleSelector(kTick, a, 1.0f, false);
    scheduler->update(0.0f);
    scheduler->update(0.6f);
    scheduler->pauseTarget(a);
    EXPECT_TRUE(scheduler->isTargetPaused(a));
    scheduler->update(5.0f);
    scheduler->update(5.0f);
    EXPECT_TRUE(a->ticks.empty());
    EXPECT_EQ(a->updates.size(), 2u);
    scheduler->resumeTarget(a);
    EXPECT_FALSE(scheduler->isTargetPaused(a));
    scheduler->update(0.5f);
    ASSERT_EQ(a->ticks.size(), 1u);
    EXPECT_NEAR(a->ticks[0], 1.1f, 1e-6f);
    EXPECT_EQ(a->updates.size(), 3u);
}

TEST_F(SchedulerTest, ATimerRecordKeepsThePausedFlagItWasCreatedWith)
{
    Probe* a = probe("a");
    scheduler->scheduleSelector(kTick, a, 0.0f, true);
    scheduler->scheduleSelector(kTock, a, 0.0f, false);  // record stays paused
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_TRUE(takeLog().empty());
    scheduler->resumeTarget(a);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.tick", "a.tock"}));
}

TEST_F(SchedulerTest, CallsWithNullOrUnknownArgumentsDoNothing)
{
    Probe* a = probe("a");
    Probe* stranger = probe("stranger");
    scheduler->scheduleSelector(kTick, a, 0.0f, false);
    scheduler->scheduleUpdateForTarget(nullptr, 0, false);
    scheduler->unscheduleSelector(nullptr, a);
    scheduler->unscheduleSelector(kTick, nullptr);
    scheduler->unscheduleSelector(kTock, a);
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleUpdateForTarget(stranger);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->unscheduleAllForTarget(stranger);
    scheduler->pauseTarget(nullptr);
    scheduler->pauseTarget(stranger);
    scheduler->resumeTarget(nullptr);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.tick"}));
    EXPECT_EQ(stranger->retainCount(), 1u);
}

// ---------------------------------------------------------------------------
// Removal in bulk

TEST_F(SchedulerTest, UnscheduleWithMinPriorityOneKeepsOnlyTimerlessNonPositiveEntries)
{
    Probe* neg = probe("neg");
    Probe* zero = probe("zero");
    Probe* pos = probe("pos");
    Probe* timed = probe("timed");  // priority -3 but also has a timer
    scheduler->scheduleUpdateForTarget(neg, -7, false);
    scheduler->scheduleUpdateForTarget(zero, 0, false);
    scheduler->scheduleUpdateForTarget(pos, 2, false);
    scheduler->scheduleUpdateForTarget(timed, -3, false);
    scheduler->scheduleSelector(kTick, timed, 0.0f, false);
    scheduler->scheduleSelector(kTock, pos, 0.0f, false);

    scheduler->unscheduleAllWithMinPriority(1);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"neg.update", "zero.update", "neg.update", "zero.update"}));
    EXPECT_FALSE(scheduler->hasUpdateForTarget(timed));
    EXPECT_FALSE(scheduler->isScheduled(kTick, timed));
    EXPECT_EQ(timed->retainCount(), 1u);
    EXPECT_EQ(pos->retainCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleWithMinPriorityBoundsEachBand)
{
    struct Case {
        int32_t min;
        CallLog kept;
    };
    const std::vector<Case> cases = {
        {-4, {"n9.update"}},
        {0, {"n9.update", "n4.update"}},
        {3, {"n9.update", "n4.update", "z.update", "p1.update"}},
        {kSGPrioritySystem, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        Owned<SGScheduler> local(new SGScheduler());
        CallLog caseLog;
        Owned<Probe> n9(new Probe("n9", &caseLog));
        Owned<Probe> n4(new Probe("n4", &caseLog));
        Owned<Probe> z(new Probe("z", &caseLog));
        Owned<Probe> p1(new Probe("p1", &caseLog));
        Owned<Probe> p5(new Probe("p5", &caseLog));
        local->scheduleUpdateForTarget(n9.get(), -9, false);
        local->scheduleUpdateForTarget(n4.get(), -4, false);
        local->scheduleUpdateForTarget(z.get(), 0, false);
        local->scheduleUpdateForTarget(p1.get(), 1, false);
        local->scheduleUpdateForTarget(p5.get(), 5, false);
        local->unscheduleAllWithMinPriority(c.min);
        local->update(0.1f);
        EXPECT_EQ(caseLog, c.kept);
        local.reset();
    }
}

TEST_F(SchedulerTest, DestroyingTheSchedulerReleasesEveryTarget)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleUpdateForTarget(a, -1, false);
    scheduler->scheduleSelector(kTick, a, 0.5f, false);
    scheduler->scheduleSelector(kTock, b, 0.5f, 3, 1.0f, true);
    EXPECT_EQ(a->retainCount(), 3u);
    EXPECT_EQ(b->retainCount(), 2u);
    scheduler.reset();
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
}

// ---------------------------------------------------------------------------
// Changes made from inside callbacks

TEST_F(SchedulerTest, ATimerThatUnschedulesItselfFinishesAndTheNextTimerStillRuns)
{
    Probe* a = probe("a");
    scheduler->scheduleSelector(kTick, a, 0.0f, false);
    scheduler->scheduleSelector(kTock, a, 0.0f, false);
    a->onTick = [&] {
        scheduler->unscheduleSelector(kTick, a);
        EXPECT_FALSE(scheduler->isScheduled(kTick, a));
    };
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // The timer that moved into the freed slot ran in the same frame, once.
    EXPECT_EQ(takeLog(), (CallLog{"a.tick", "a.tock", "a.tock"}));
    EXPECT_EQ(a->retainCount(), 2u);
}

TEST_F(SchedulerTest, UnschedulingTheLastTimerFromItsCallbackRemovesTheRecordAfterTheLoop)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleSelector(kTick, a, 0.0f, false);
    scheduler->scheduleSelector(kTock, a, 0.0f, false);
    scheduler->scheduleSelector(kTick, b, 0.0f, false);
    a->onTick = [&] {
        scheduler->unscheduleAllForTarget(a);
        // Still held until its record's loop ends.
        EXPECT_EQ(a->retainCount(), 2u);
    };
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.tick", "b.tick"}));
    EXPECT_EQ(a->retainCount(), 1u);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"b.tick"}));
}

TEST_F(SchedulerTest, ARecordEmptiedAndRefilledInACallbackSurvives)
{
    Probe* a = probe("a");
    scheduler->scheduleSelector(kTick, a, 0.0f, false);
    a->onTick = [&] {
        scheduler->unscheduleSelector(kTick, a);
        scheduler->scheduleSelector(kTock, a, 0.0f, false);
    };
    scheduler->update(0.1f);
    scheduler->update(0.1f);  // tick runs, replaces itself by tock, which starts at once
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.tick", "a.tock"}));
    EXPECT_TRUE(scheduler->isScheduled(kTock, a));
}

TEST_F(SchedulerTest, ATimerAddedToTheRunningTargetStartsInTheSameFrame)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleSelector(kTick, a, 0.0f, false);
    bool added = false;
    a->onTick = [&] {
        if (!added) {
            added = true;
            scheduler->scheduleSelector(kTock, a, 0.0f, false);  // running record
            scheduler->scheduleSelector(kTock, b, 0.0f, false);  // new record, end of the walk
        }
    };
    scheduler->update(0.1f);
    scheduler->update(0.1f);  // tick; tock on a and b are started in this frame
    scheduler->update(0.1f);  // so they call in the next one
    EXPECT_EQ(takeLog(), (CallLog{"a.tick", "a.tick", "a.tock", "b.tock"}));
}

TEST_F(SchedulerTest, ACallbackCanRemoveTheTimersOfATargetLaterInTheWalk)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    scheduler->scheduleSelector(kTick, a, 0.0f, false);
    scheduler->scheduleSelector(kTick, b, 0.0f, false);
    scheduler->scheduleSelector(kTick, c, 0.0f, false);
    a->onTick = [&] { scheduler->unscheduleAllForTarget(b); };
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.tick", "c.tick"}));
    EXPECT_EQ(b->retainCount(), 1u);
}

TEST_F(SchedulerTest, AnUpdateRemovedDuringTheFrameIsSkippedAndFreedAtItsEnd)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->scheduleUpdateForTarget(c, 0, false);
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(b);
        scheduler->unscheduleUpdateForTarget(a);  // itself
        EXPECT_EQ(b->retainCount(), 2u);          // only marked while the frame runs
        EXPECT_FALSE(scheduler->hasUpdateForTarget(b));
    };
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.update", "c.update"}));
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"c.update"}));
}

TEST_F(SchedulerTest, RemovingAndSchedulingAgainInOneFrameKeepsTheEntry)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(b);
        scheduler->scheduleUpdateForTarget(b, 9, false);  // clears the mark; place unchanged
    };
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.update", "b.update", "a.update", "b.update"}));
}

TEST_F(SchedulerTest, EntriesAddedDuringTheFrameRunWhenTheWalkHasNotPassedThem)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* behind = probe("behind");
    Probe* afterLast = probe("afterLast");
    Probe* earlierBand = probe("earlierBand");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    a->onUpdate = [&] {
        // Appended behind b, whose next link is read after a returns.
        scheduler->scheduleUpdateForTarget(behind, 0, false);
        // The negative band has been walked already.
        scheduler->scheduleUpdateForTarget(earlierBand, -1, false);
        a->onUpdate = nullptr;
    };
    behind->onUpdate = [&] {
        // The last entry's next link was read before the call: this one waits a frame.
        scheduler->scheduleUpdateForTarget(afterLast, 0, false);
        behind->onUpdate = nullptr;
    };
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.update", "b.update", "behind.update"}));
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"earlierBand.update", "a.update", "b.update", "behind.update",
                                  "afterLast.update"}));
}

TEST_F(SchedulerTest, AnUpdateCanUnscheduleEverythingMidFrame)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleUpdateForTarget(a, -1, false);
    scheduler->scheduleUpdateForTarget(b, 1, false);
    scheduler->scheduleSelector(kTick, b, 0.0f, false);
    a->onUpdate = [&] { scheduler->unscheduleAll(); };
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(takeLog(), (CallLog{"a.update"}));
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
}

// The last reference to a target goes away while its record is being
// removed at the end of its timer loop; its destructor reaches back into the
// scheduler and removes the next record of the walk.
class SelfCleaningTarget : public sg::SGObject {
public:
    SelfCleaningTarget(SGScheduler* scheduler, sg::SGObject* neighbour, bool* destroyed)
        : m_scheduler(scheduler), m_neighbour(neighbour), m_destroyed(destroyed)
    {
    }
    ~SelfCleaningTarget() override
    {
        m_scheduler->unscheduleAllForTarget(m_neighbour);
        *m_destroyed = true;
    }
    void tick(float /*elapsed*/) { m_scheduler->unscheduleAllForTarget(this); }

private:
    SGScheduler* m_scheduler;
    sg::SGObject* m_neighbour;
    bool* m_destroyed;
};

TEST_F(SchedulerTest, ATargetDestroyedAtTheEndOfItsLoopMayRemoveTheNextRecord)
{
    Probe* neighbour = probe("neighbour");
    Probe* last = probe("last");
    bool destroyed = false;
    auto* dying = new SelfCleaningTarget(scheduler.get(), neighbour, &destroyed);
    scheduler->scheduleSelector(sgScheduleSelector(&SelfCleaningTarget::tick), dying, 0.0f, false);
    scheduler->scheduleSelector(kTick, neighbour, 0.0f, false);
    scheduler->scheduleSelector(kTick, last, 0.0f, false);
    dying->release();  // the scheduler holds the only reference now
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(takeLog(), (CallLog{"last.tick"}));
    EXPECT_EQ(neighbour->retainCount(), 1u);
}

// A recoverable failure raised by an update or a timer ends that call alone:
// the entries after it run in the same frame, and the next frame runs them
// all again.
TEST_F(SchedulerTest, ARecoverableFailureEndsOnlyTheCallThatRaisedIt)
{
    actionstest::TakesRecoverableFailures handler;
    Probe* a = probe("a");
    Probe* b = probe("b");
    a->onUpdate = [] { throw actionstest::RecoverableFailure(); };
    a->onTick = [] { throw actionstest::RecoverableFailure(); };
    scheduler->scheduleUpdateForTarget(a, -1, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->scheduleSelector(kTick, a, 0.0f, kSGRepeatForever, 0.0f, false);
    scheduler->scheduleSelector(kTock, b, 0.0f, kSGRepeatForever, 0.0f, false);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_NO_THROW(scheduler->update(0.1f));
    }
    EXPECT_EQ(takeLog(), (CallLog{"a.update", "b.update", "a.update", "b.update", "a.tick", "b.tock"}))
        << "a timer's first frame only starts its clock";
    EXPECT_EQ(handler.taken, 3);
}

}  // namespace
