#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <vector>

#include "ActionsTestSupport.h"
#include "actions/SGAction.h"
#include "actions/SGActionInstant.h"
#include "actions/SGActionInterval.h"
#include "actions/SGFiniteTimeAction.h"
#include "base/SGAutoreleasePool.h"
#include "nodes/SGNode.h"

namespace {

using actionstest::Owned;
using actionstest::ProbeAction;
using actionstest::ProbeInstant;
using sg::SGAction;
using sg::SGActionInstant;
using sg::SGActionInterval;
using sg::SGFiniteTimeAction;
using sg::SGNode;
using sg::SGObject;

// ---------------------------------------------------------------------------
// Interval timeline

struct TimelineCase {
    const char* name;
    float duration;
    float dt;
    std::vector<float> expectedUpdates;  // one per step
    float expectedElapsed;               // after the last step
};

TEST(ActionIntervalTest, StepsTurnElapsedTimeIntoAClampedFraction)
{
    const std::vector<TimelineCase> cases = {
        {"quarters of a second", 1.0f, 0.25f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 1.0f},
        {"overshoot clamps to 1", 0.5f, 0.4f, {0.0f, 0.8f, 1.0f}, 0.8f},
        {"zero duration: 0 then 1", 0.0f, 0.016f, {0.0f, 1.0f}, 0.016f},
        {"one large delta ends it", 2.0f, 10.0f, {0.0f, 1.0f}, 10.0f},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<ProbeAction> action(ProbeAction::make(c.duration));
        action->startWithTarget(nullptr);
        for (size_t i = 0; i < c.expectedUpdates.size(); ++i) {
            EXPECT_FALSE(action->isDone()) << "before step " << i;
            action->step(c.dt);
        }
        EXPECT_TRUE(action->isDone());
        ASSERT_EQ(action->updates.size(), c.expectedUpdates.size());
        for (size_t i = 0; i < c.expectedUpdates.size(); ++i) {
            EXPECT_NEAR(action->updates[i], c.expectedUpdates[i], 1e-6f) << "step " << i;
        }
        EXPECT_NEAR(action->getElapsed(), c.expectedElapsed, 1e-6f);
    }
}

TEST(ActionIntervalTest, TheFirstStepIgnoresItsDeltaAndEveryStartBeginsAgain)
{
    Owned<ProbeAction> action(ProbeAction::make(1.0f));
    action->startWithTarget(nullptr);
    EXPECT_TRUE(action->isFirstTick());
    action->step(0.6f);
    EXPECT_EQ(action->getElapsed(), 0.0f);
    EXPECT_FALSE(action->isFirstTick());
    action->step(0.6f);
    action->step(0.6f);
    ASSERT_TRUE(action->isDone());

    action->startWithTarget(nullptr);
    EXPECT_FALSE(action->isDone());
    EXPECT_EQ(action->getElapsed(), 0.0f);
    action->step(0.3f);
    EXPECT_EQ(action->updates, (std::vector<float>{0.0f, 0.6f, 1.0f, 0.0f}));
}

TEST(ActionIntervalTest, AZeroDurationIsStoredAsFloatEpsilon)
{
    Owned<SGActionInterval> zero(new SGActionInterval());
    zero->initWithDuration(0.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(zero->getDuration()), 0x34000000u);
    EXPECT_EQ(zero->getDuration(), FLT_EPSILON);

    Owned<SGActionInterval> tiny(new SGActionInterval());
    tiny->initWithDuration(1e-9f);  // only exactly 0 is replaced
    EXPECT_EQ(tiny->getDuration(), 1e-9f);
}

// ---------------------------------------------------------------------------
// Base behaviours

TEST(ActionBasesTest, DoneAndStepFollowTheClass)
{
    Owned<SGAction> plain(new SGAction());
    Owned<SGFiniteTimeAction> finite(new SGFiniteTimeAction());
    Owned<ProbeInstant> instant(new ProbeInstant());
    Owned<SGActionInterval> interval(new SGActionInterval());
    interval->initWithDuration(1.0f);

    EXPECT_TRUE(plain->isDone());
    EXPECT_TRUE(finite->isDone());
    EXPECT_TRUE(instant->isDone());
    EXPECT_FALSE(interval->isDone());
    EXPECT_EQ(finite->getDuration(), 0.0f);
    EXPECT_EQ(instant->getDuration(), 0.0f);

    plain->step(1.0f);
    finite->step(1.0f);
    instant->step(0.25f);
    EXPECT_EQ(instant->updates, (std::vector<float>{1.0f}));

    EXPECT_EQ(finite->reverse(), nullptr);
    EXPECT_EQ(interval->reverse(), nullptr);
}

TEST(ActionBasesTest, StopClearsTheTargetButKeepsTheStartTarget)
{
    Owned<SGNode> node(new SGNode());
    Owned<SGNode> other(new SGNode());
    Owned<ProbeAction> action(ProbeAction::make(1.0f));
    EXPECT_EQ(action->getTag(), sg::kSGActionTagInvalid);
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getStartTarget(), nullptr);

    action->startWithTarget(node.get());
    EXPECT_EQ(action->getTarget(), node.get());
    EXPECT_EQ(action->getStartTarget(), node.get());
    action->stop();
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getStartTarget(), node.get());

    action->startWithTarget(other.get());
    EXPECT_EQ(action->getStartTarget(), other.get());
    // The action holds no reference to its node.
    EXPECT_EQ(node->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 1u);
}

// ---------------------------------------------------------------------------
// Copies

// Carries a parameter of its own through the copy chain.
class SpinBy : public SGActionInterval {
public:
    static SpinBy* make(float duration, float angle)
    {
        auto* action = new SpinBy();
        action->initWithDuration(duration);
        action->m_angle = angle;
        return action;
    }
    SGObject* copyWithZone(sg::SGZone* /*pZone*/) override
    {
        auto* copy = new SpinBy();
        fillCopy(copy);
        return copy;
    }
    float angle() const { return m_angle; }

protected:
    void fillCopy(SpinBy* into) const
    {
        SGActionInterval::fillCopy(into);
        into->m_angle = m_angle;
    }

private:
    float m_angle = 0.0f;
};

TEST(ActionCopyTest, ACopyCarriesParametersButNoTargetOrRunningState)
{
    Owned<SGNode> node(new SGNode());
    Owned<SpinBy> original(SpinBy::make(0.0f, 90.0f));
    original->setTag(7);
    original->startWithTarget(node.get());
    original->step(0.1f);
    original->step(0.1f);

    Owned<SpinBy> copy(dynamic_cast<SpinBy*>(original->copy()));
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    EXPECT_EQ(copy->angle(), 90.0f);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getDuration(), FLT_EPSILON);
    EXPECT_EQ(copy->getElapsed(), 0.0f);
    EXPECT_TRUE(copy->isFirstTick());
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_EQ(copy->getStartTarget(), nullptr);
}

TEST(ActionCopyTest, EachBaseCopiesToItsOwnClass)
{
    Owned<SGFiniteTimeAction> finite(new SGFiniteTimeAction());
    finite->setDuration(2.5f);
    finite->setTag(3);
    Owned<SGObject> finiteCopy(finite->copy());
    auto* asFinite = dynamic_cast<SGFiniteTimeAction*>(finiteCopy.get());
    ASSERT_NE(asFinite, nullptr);
    EXPECT_EQ(asFinite->getDuration(), 2.5f);
    EXPECT_EQ(asFinite->getTag(), 3);

    Owned<SGActionInstant> instant(new SGActionInstant());
    instant->setTag(4);
    Owned<SGObject> instantCopy(instant->copy());
    auto* asInstant = dynamic_cast<SGActionInstant*>(instantCopy.get());
    ASSERT_NE(asInstant, nullptr);
    EXPECT_EQ(asInstant->getTag(), 4);
    EXPECT_EQ(asInstant->getDuration(), 0.0f);
}

TEST(ActionCopyTest, AnInstantActionReversesIntoAnAutoreleasedCopy)
{
    auto* pools = sg::SGPoolManager::sharedPoolManager();
    Owned<SGActionInstant> instant(new SGActionInstant());
    instant->setTag(11);
    SGFiniteTimeAction* reversed = instant->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_NE(reversed, instant.get());
    EXPECT_NE(dynamic_cast<SGActionInstant*>(reversed), nullptr);
    EXPECT_EQ(reversed->getTag(), 11);
    EXPECT_EQ(reversed->retainCount(), 1u);
    EXPECT_EQ(reversed->autoreleaseCount(), 1u);
    pools->pop();  // the pool owns it and drops it here
}

}  // namespace
