/*
 * Exercises the touch dispatcher, which offers each touch to the targeted handlers in priority
 * order and then hands the touches left over to the standard handlers as a set. A claim at began
 * decides whether a targeted handler hears of the later phases, and a swallowed touch goes no
 * further. Probes log their calls into one shared vector, so an expected list fixes who is called,
 * in which order and with how many touches. Changes to the registrations made inside a callback
 * take effect once the outermost dispatch is over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "base/SGCallbackFailure.h"
#include "base/SGSet.h"
#include "input/SGTargetedTouchHandler.h"
#include "input/SGTouchDelegate.h"
#include "input/SGTouchDispatcher.h"
#include "platform/SGTouch.h"

using namespace sg;

namespace {

using Log = std::vector<std::string>;

// A touch receiver that writes "name:phase" (targeted) or "name:phases" (set)
// into a shared log, claims at began when told to, and can run a callback.
class Probe : public SGObject, public SGTouchDelegate {
public:
    Probe(std::string name, Log& log, bool claims = true) : m_name(std::move(name)), m_log(log), m_claims(claims) {}

    // Runs after the entry is logged, so a hook that throws or removes its probe does not lose the
    // record.
    std::function<void(const char* phase)> onEvent;
    // Touches it lets go on although it registered as swallowing.
    bool passes = false;

    // The began is logged whether or not the touch is claimed. If the hook throws, the return is
    // never reached and the dispatcher gets no claim.
    bool sgTouchBegan(SGTouch* touch, SGEvent*) override
    {
        record("began", touch);
        return m_claims;
    }
    void sgTouchMoved(SGTouch* touch, SGEvent*) override { record("moved", touch); }
    void sgTouchEnded(SGTouch* touch, SGEvent*) override { record("ended", touch); }
    void sgTouchCancelled(SGTouch* touch, SGEvent*) override { record("cancelled", touch); }
    // Asked for a single touch, so a handler registered as swallowing can still let this one go on
    // to those behind it.
    bool swallowsClaimedTouch(SGTouch*) override { return !passes; }
    void sgTouchesBegan(SGSet* touches, SGEvent*) override { recordSet("began", touches); }
    void sgTouchesMoved(SGSet* touches, SGEvent*) override { recordSet("moved", touches); }
    void sgTouchesEnded(SGSet* touches, SGEvent*) override { recordSet("ended", touches); }
    void sgTouchesCancelled(SGSet* touches, SGEvent*) override { recordSet("cancelled", touches); }

    // Not retained and meant for comparing addresses only, since a reduced copy may be gone once
    // the dispatch has returned.
    SGSet* lastSet = nullptr;

private:
    void record(const char* phase, SGTouch* touch)
    {
        // An id of 0 is left out, so the usual single touch reads "A:began" and one with id 1
        // reads "A:began1".
        m_log.push_back(m_name + ":" + phase + (touch->getID() ? std::to_string(touch->getID()) : ""));
        if (onEvent) {
            onEvent(phase);
        }
    }
    void recordSet(const char* phase, SGSet* touches)
    {
        lastSet = touches;
        // The number is the size of the set as it arrived, which shows how many touches were
        // swallowed before.
        m_log.push_back(m_name + ":" + phase + "s(" + std::to_string(touches->count()) + ")");
        if (onEvent) {
            onEvent(phase);
        }
    }

    std::string m_name;
    Log& m_log;
    bool m_claims;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dispatcher = new SGTouchDispatcher();
        ASSERT_TRUE(dispatcher->init());
        touch = new SGTouch();
        set = new SGSet();
        set->addObject(touch);
    }

    void TearDown() override
    {
        // The dispatcher goes before the probes, and the pool is drained last, so that objects
        // which were only autoreleased end here too.
        set->release();
        touch->release();
        dispatcher->release();
        for (Probe* probe : probes) {
            probe->release();
        }
        SGPoolManager::sharedPoolManager()->pop();
    }

    // The reference kept in the vector is the 1 that remains in the retain counts once a delegate
    // is unregistered.
    Probe* probe(const std::string& name, bool claims = true)
    {
        probes.push_back(new Probe(name, log, claims));
        return probes.back();
    }

    // Began, moved and ended of the one touch.
    void tap()
    {
        dispatcher->touchesBegan(set, nullptr);
        dispatcher->touchesMoved(set, nullptr);
        dispatcher->touchesEnded(set, nullptr);
    }

    SGTouchDispatcher* dispatcher = nullptr;
    SGTouch* touch = nullptr;
    SGSet* set = nullptr;
    std::vector<Probe*> probes;
    Log log;
};

// One row of the priority table. A registers at -128 and B at 0, so first and second give the
// order in which they are asked, with the standard probe S behind both. The default of the last
// field lets rows leave it out.
struct ClaimCase {
    const char* name;
    bool firstClaims, firstSwallows, secondClaims, secondSwallows;
    Log expected;
    bool firstPasses = false;
};

TEST_F(TouchDispatcherTest, ClaimingAndSwallowingFollowPriority)
{
    const ClaimCase cases[] = {
        {"first swallows", true, true, true, false, {"A:began", "A:moved", "A:ended"}},
        {"neither swallows",
         true,
         false,
         true,
         false,
         {"A:began", "B:began", "S:begans(1)", "A:moved", "B:moved", "S:moveds(1)", "A:ended", "B:ended",
          "S:endeds(1)"}},
        {"second swallows",
         true,
         false,
         true,
         true,
         {"A:began", "B:began", "A:moved", "B:moved", "A:ended", "B:ended"}},
        {"first declines", false, true, true, true, {"A:began", "B:began", "B:moved", "B:ended"}},
        {"nobody claims", false, true, false, true, {"A:began", "B:began", "S:begans(1)", "S:moveds(1)", "S:endeds(1)"}},
        {"first swallows but lets this touch go on",
         true,
         true,
         true,
         false,
         {"A:began", "B:began", "S:begans(1)", "A:moved", "B:moved", "S:moveds(1)", "A:ended", "B:ended",
          "S:endeds(1)"},
         true},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Each row gets new probes; those of earlier rows are already unregistered and wait in the
        // vector for TearDown.
        Probe* a = probe("A", c.firstClaims);
        a->passes = c.firstPasses;
        Probe* b = probe("B", c.secondClaims);
        Probe* s = probe("S");
        // Registered out of order: the lists sort themselves by priority.
        dispatcher->addStandardDelegate(s, 0);
        dispatcher->addTargetedDelegate(b, 0, c.secondSwallows);
        dispatcher->addTargetedDelegate(a, -128, c.firstSwallows);
        // In "second swallows", A claims without swallowing, then B claims and swallows. Both hear
        // all three phases, and S gets no call at all because no touch is left for it. In "first
        // declines", A hears began alone and B takes over.
        tap();
        EXPECT_EQ(log, c.expected);
        // Every claim was given back at the end.
        for (Probe* p : {a, b}) {
            // The claimed set belongs to the targeted handler type. The cast holds because a and b
            // are registered as targeted only; S would not fit here.
            auto* handler = static_cast<SGTargetedTouchHandler*>(dispatcher->findHandler(p));
            ASSERT_NE(handler, nullptr);
            EXPECT_EQ(handler->getClaimedTouches()->count(), 0);
        }
        // Outside a dispatch this applies at once, so the next row starts without handlers.
        dispatcher->removeAllDelegates();
    }
}

TEST_F(TouchDispatcherTest, CancelEndsAClaimLikeAnEnd)
{
    Probe* a = probe("A");
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->touchesBegan(set, nullptr);
    auto* handler = static_cast<SGTargetedTouchHandler*>(dispatcher->findHandler(a));
    EXPECT_TRUE(handler->getClaimedTouches()->containsObject(touch));
    // The claim made at began is dropped here, so the ended that follows finds none and logs
    // nothing.
    dispatcher->touchesCancelled(set, nullptr);
    dispatcher->touchesEnded(set, nullptr);
    EXPECT_EQ(log, (Log{"A:began", "A:cancelled"}));
    EXPECT_EQ(handler->getClaimedTouches()->count(), 0);
}

// Claims only the touch with id 0.
class PickyProbe : public Probe {
public:
    using Probe::Probe;
    // The base call stands first so that the began of a refused touch is logged too; the other way
    // round, && would skip it.
    bool sgTouchBegan(SGTouch* t, SGEvent* e) override { return Probe::sgTouchBegan(t, e) && t->getID() == 0; }
};

TEST_F(TouchDispatcherTest, SwallowedTouchesAreTakenOutOfTheStandardSetOnly)
{
    auto* second = new SGTouch();
    // Id 1 makes the picky probe decline this touch, while touch 0 is claimed and swallowed. One
    // of the two is therefore left for S.
    second->setTouchInfo(1, 0, 0, kSGTouchKindLeft);
    set->addObject(second);

    auto* picky = new PickyProbe("P", log);
    probes.push_back(picky);
    Probe* s = probe("S");
    dispatcher->addTargetedDelegate(picky, 0, true);
    dispatcher->addStandardDelegate(s, 0);
    dispatcher->touchesBegan(set, nullptr);

    EXPECT_EQ(log.back(), "S:begans(1)");
    EXPECT_NE(s->lastSet, set) << "the standard handlers get a reduced copy";
    EXPECT_EQ(set->count(), 2) << "the incoming set is left as it came";
    // One reference comes from new and one from the set; a third would mean that the reduced copy
    // still holds the touch.
    EXPECT_EQ(second->retainCount(), 2u) << "the copy was released";
    second->release();
}

TEST_F(TouchDispatcherTest, SetWithoutTargetedHandlersReachesStandardHandlersAsItCame)
{
    Probe* s = probe("S");
    dispatcher->addStandardDelegate(s, 0);
    dispatcher->touchesBegan(set, nullptr);
    // Without targeted handlers nothing can be swallowed, so the very same set object arrives.
    EXPECT_EQ(s->lastSet, set);
}

TEST_F(TouchDispatcherTest, PriorityOrderAndLatestAmongEqualsFirst)
{
    const struct {
        const char* name;
        int priority;
    } registrations[] = {{"P10", 10}, {"Pm5", -5}, {"Z1", 0}, {"Z2", 0}, {"Z3", 0}};
    for (const auto& r : registrations) {
        dispatcher->addTargetedDelegate(probe(r.name, false), r.priority, false);
    }
    // Lower numbers are asked first: -5, then the three at 0 with the latest registration in
    // front, then 10. The probes claim nothing, so the touch passes through the whole list.
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_EQ(log, (Log{"Pm5:began", "Z3:began", "Z2:began", "Z1:began", "P10:began"}));
}

TEST_F(TouchDispatcherTest, DuplicateRegistrationKeepsTheFirstHandler)
{
    Probe* a = probe("A");
    dispatcher->addTargetedDelegate(a, 5, true);
    SGTouchHandler* first = dispatcher->findHandler(a);
    // The second call differs in priority and in swallowing, yet neither a new handler nor an
    // altered one results: the pointer and the 5 stay.
    dispatcher->addTargetedDelegate(a, -5, false);
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 1u);
    EXPECT_EQ(dispatcher->findHandler(a), first);
    EXPECT_EQ(first->getPriority(), 5);
}

TEST_F(TouchDispatcherTest, HandlersRetainTheirDelegatesUntilRemoved)
{
    Probe* a = probe("A");
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->addStandardDelegate(a, 0);
    // After the drain only real holders count: the test, the targeted handler and the standard
    // handler, 3 in all.
    SGPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(a->retainCount(), 3u);
    // One call clears both registrations, which takes the count from 3 to 1.
    dispatcher->removeDelegate(a);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(dispatcher->findHandler(a), nullptr);
    dispatcher->removeDelegate(a);  // not registered any more: nothing happens
    dispatcher->removeDelegate(nullptr);
}

TEST_F(TouchDispatcherTest, DelegateRemovingItselfIsServedToTheEndOfTheDispatchOnly)
{
    auto* second = new SGTouch();
    second->setTouchInfo(1, 0, 0, kSGTouchKindLeft);
    set->addObject(second);
    // The set alone keeps the second touch alive from here on.
    second->release();

    Probe* a = probe("A", false);
    // Both touches of the first event run this hook, so the removal is requested twice; the
    // repeated request does no harm.
    a->onEvent = [&](const char*) { dispatcher->removeDelegate(a); };
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_EQ(log.size(), 2u) << "still called for the second touch of the same dispatch";
    log.clear();
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatcher->findHandler(a), nullptr);
}

TEST_F(TouchDispatcherTest, DelegateAddedInsideACallbackServesFromTheNextEvent)
{
    Probe* a = probe("A", false);
    Probe* late = probe("L");
    a->onEvent = [&](const char*) { dispatcher->addStandardDelegate(late, 0); };
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_EQ(log, (Log{"A:began"}));
    // L hears moved without having seen a began, because standard handlers need no claim. A
    // declined at began, so its hook does not run again and L is added once.
    dispatcher->touchesMoved(set, nullptr);
    EXPECT_EQ(log, (Log{"A:began", "L:moveds(1)"}));
}

TEST_F(TouchDispatcherTest, RemoveAndReAddInsideOneDispatchKeepsTheOldHandler)
{
    Probe* a = probe("A");
    Probe* b = probe("B");
    dispatcher->addTargetedDelegate(b, 3, false);
    SGTouchHandler* old = dispatcher->findHandler(b);
    // The removal is still waiting when the addition arrives, and b ends up with its old handler
    // at priority 3. A new priority therefore has to be set outside a dispatch, as the next test
    // does.
    a->onEvent = [&](const char*) {
        dispatcher->removeDelegate(b);
        dispatcher->addTargetedDelegate(b, -50, true);  // a priority change asked for mid-dispatch
    };
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_EQ(dispatcher->findHandler(b), old);
    EXPECT_EQ(old->getPriority(), 3);
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 2u);
}

TEST_F(TouchDispatcherTest, PriorityChangeOutsideADispatchReordersTheHandlers)
{
    Probe* a = probe("A", false);
    Probe* b = probe("B", false);
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->addTargetedDelegate(b, 1, false);
    // With no dispatch running the removal takes effect at once, so the addition makes a new
    // handler at -1, ahead of A at 0.
    dispatcher->removeDelegate(b);
    dispatcher->addTargetedDelegate(b, -1, false);
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_EQ(log, (Log{"B:began", "A:began"}));
}

TEST_F(TouchDispatcherTest, RemovalOfAnUnregisteredDelegateDoesNotCancelItsLaterAddition)
{
    Probe* a = probe("A", false);
    Probe* n = probe("N");
    // The removal finds nothing to remove and must leave no request behind, or it would take away
    // the handler added right after it.
    a->onEvent = [&](const char*) {
        dispatcher->removeDelegate(n);
        dispatcher->addStandardDelegate(n, 0);
    };
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_NE(dispatcher->findHandler(n), nullptr);
}

TEST_F(TouchDispatcherTest, AdditionThenRemovalInsideOneDispatchLeavesNothing)
{
    Probe* a = probe("A", false);
    Probe* n = probe("N");
    // Here n is only waiting to be added, and the later removal withdraws that request.
    a->onEvent = [&](const char*) {
        dispatcher->addTargetedDelegate(n, 0, true);
        dispatcher->removeDelegate(n);
    };
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_EQ(dispatcher->findHandler(n), nullptr);
}

TEST_F(TouchDispatcherTest, ClearAllDuringADispatchAlsoDropsHandlersAddedDuringIt)
{
    Probe* a = probe("A", false);
    Probe* n = probe("N");
    // The addition is still pending when everything is cleared. The clearing must cover it too, or
    // the standard list would end with one handler.
    a->onEvent = [&](const char*) {
        dispatcher->addStandardDelegate(n, 0);
        dispatcher->removeAllDelegates();
    };
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_EQ(log, (Log{"A:began"})) << "the lists do not change while the dispatch runs";
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);
}

TEST_F(TouchDispatcherTest, UnclaimedTouchNeverDeliversMovesOrEnd)
{
    Probe* a = probe("A", false);
    dispatcher->addTargetedDelegate(a, 0, true);
    // A began is offered without a claim, but moved and ended need one, so both are dropped for A.
    tap();
    EXPECT_EQ(log, (Log{"A:began"}));
}

TEST_F(TouchDispatcherTest, SwitchedOffDispatchDropsSetsAndMissesTheClaim)
{
    Probe* a = probe("A");
    Probe* s = probe("S");
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->addStandardDelegate(s, 0);
    // A began sent while dispatch is off is lost, not kept for later. A therefore never claims,
    // and the ended after switching on reaches S alone.
    dispatcher->setDispatchEvents(false);
    dispatcher->touchesBegan(set, nullptr);
    EXPECT_TRUE(log.empty());
    dispatcher->setDispatchEvents(true);
    dispatcher->touchesEnded(set, nullptr);
    EXPECT_EQ(log, (Log{"S:endeds(1)"}));
}

TEST_F(TouchDispatcherTest, NestedDispatchLeavesPendingChangesToTheOuterOne)
{
    Probe* a = probe("A", false);
    Probe* b = probe("B", false);
    // Lets the hook feed in one nested event only.
    bool nested = false;
    a->onEvent = [&](const char*) {
        dispatcher->removeDelegate(b);
        if (!nested) {
            nested = true;
            dispatcher->touchesMoved(set, nullptr);  // the callback feeds another event in
        }
    };
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->addTargetedDelegate(b, 1, false);
    dispatcher->touchesBegan(set, nullptr);
    // The nested moved finishes first, yet B still gets the began of the outer event, so its
    // removal has to wait for the outer dispatch. The moved itself logs nothing, since nobody had
    // claimed the touch.
    EXPECT_EQ(log, (Log{"A:began", "B:began"}));
    EXPECT_EQ(dispatcher->findHandler(b), nullptr);
}

// A failure the program recovers from, raised in a touch callback, ends that
// callback alone: the handlers after it still get the touch, and the next
// touch goes through the same.
TEST_F(TouchDispatcherTest, AFailureTheProgramTakesEndsOnlyItsCallback)
{
    struct DiskFull : std::runtime_error {
        DiskFull() : std::runtime_error("disk full") {}
    };
    // Only its address counts: it is the key under which the failure handler is added and later
    // removed.
    const int owner = 0;
    // Answering true takes the failure; the test by type leaves other exceptions untaken.
    SGAddCallbackFailureHandler(&owner, [](const std::exception& failure) {
        return dynamic_cast<const DiskFull*>(&failure) != nullptr;
    });
    Probe* a = probe("A");
    Probe* b = probe("B");
    Probe* s = probe("S");
    // A throws after logging its began but before returning its claim, so it misses moved and
    // ended. B claims as usual, and S is called in each phase although it throws each time.
    a->onEvent = [](const char*) { throw DiskFull(); };
    s->onEvent = [](const char*) { throw DiskFull(); };
    dispatcher->addTargetedDelegate(a, -1, false);
    dispatcher->addTargetedDelegate(b, 0, false);
    dispatcher->addStandardDelegate(s, 1);
    // The second round must log the same as the first, which shows that a failure leaves no
    // half-finished dispatch behind.
    for (int touchNumber = 0; touchNumber < 2; ++touchNumber) {
        SCOPED_TRACE(touchNumber);
        log.clear();
        EXPECT_NO_THROW(tap());
        EXPECT_EQ(log,
                  (Log{"A:began", "B:began", "S:begans(1)", "B:moved", "S:moveds(1)", "B:ended", "S:endeds(1)"}))
            << "A's began failed before its claim";
    }
    // The key is the address of a local, so it must not stay registered beyond this scope.
    SGRemoveCallbackFailureHandler(&owner);
}

}  // namespace
