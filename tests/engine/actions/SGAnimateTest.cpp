#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "NodeActionsTestSupport.h"
#include "actions/SGAnimate.h"
#include "base/SGArray.h"
#include "render/SGTexture2D.h"
#include "sprites/SGAnimation.h"
#include "sprites/SGAnimationFrame.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"

using namespace sg;
using nodeactionstest::NodeActionTest;

namespace {

// A texture with a size but no GL texture behind it.
class SizedTexture : public SGTexture2D {
public:
    unsigned int getPixelsWide() const override { return 100; }
    unsigned int getPixelsHigh() const override { return 100; }
    GLuint getName() const override { return 3; }
    SGSize getContentSize() const override { return SGSize(100, 100); }
};

// Picture k is the 10 x 10 square at (10k, 0); the sprite starts on the
// square at (90, 90), which no animation uses and which reads as "start".
constexpr int kStart = -1;

int pictureOf(const SGRect& rect)
{
    return rect.origin.y > 0.0f ? kStart : static_cast<int>(rect.origin.x / 10.0f);
}

// Writes down every picture it is asked to show, in order.
class RecordingSprite : public SGSprite {
public:
    static RecordingSprite* create(SGTexture2D* texture)
    {
        auto* sprite = new RecordingSprite();
        sprite->initWithTexture(texture, SGRect(90, 90, 10, 10));
        sprite->autorelease();
        return sprite;
    }
    void setDisplayFrame(SGSpriteFrame* frame) override
    {
        shown.push_back(pictureOf(frame->getRect()));
        SGSprite::setDisplayFrame(frame);
    }
    int current() const { return pictureOf(getTextureRect()); }
    std::vector<int> take()
    {
        std::vector<int> taken;
        taken.swap(shown);
        return taken;
    }

    std::vector<int> shown;
};

class AnimateTest : public NodeActionTest {
protected:
    void SetUp() override
    {
        NodeActionTest::SetUp();
        texture = new SizedTexture();
        sprite = RecordingSprite::create(texture);
        root->addChild(sprite);
    }
    void TearDown() override
    {
        NodeActionTest::TearDown();
        texture->release();
    }

    SGSpriteFrame* picture(int k)
    {
        return SGSpriteFrame::createWithTexture(texture, SGRect(10.0f * k, 0, 10, 10), false, SGPointZero,
                                                SGSize(10, 10));
    }
    // Frame k shows picture k for units[k].
    SGAnimation* animation(const std::vector<float>& units, float delayPerUnit, uint32_t loops = 1,
                           bool restore = false)
    {
        SGArray* frames = SGArray::create();
        for (size_t k = 0; k < units.size(); ++k) {
            frames->addObject(SGAnimationFrame::create(picture(static_cast<int>(k)), units[k], nullptr));
        }
        SGAnimation* result = SGAnimation::create(frames, delayPerUnit, loops);
        result->setRestoreOriginalFrame(restore);
        return result;
    }

    SizedTexture* texture = nullptr;
    RecordingSprite* sprite = nullptr;
};

}  // namespace

TEST_F(AnimateTest, SplitTimesAreTheShareOfUnitsBeforeEachFrame)
{
    struct Row {
        std::vector<float> units;
        float delayPerUnit;
        uint32_t loops;
        float duration;
        std::vector<float> splits;
    };
    const Row rows[] = {
        {{1, 2, 1}, 0.1f, 1, 0.4f, {0, 0.25f, 0.75f}},
        {{1, 2, 1}, 0.1f, 2, 0.8f, {0, 0.25f, 0.75f}},
        {{1, 1, 1, 1}, 0.05f, 3, 0.6f, {0, 0.25f, 0.5f, 0.75f}},
        {{3}, 1.0f, 1, 3.0f, {0}},
        // No time per unit: the shares stay defined, the action is instant.
        {{1, 3}, 0.0f, 1, FLT_EPSILON, {0, 0.25f}},
        // No units at all: every frame at the start.
        {{0, 0}, 0.1f, 1, FLT_EPSILON, {0, 0}},
    };
    for (const Row& row : rows) {
        SGAnimate* action = SGAnimate::create(animation(row.units, row.delayPerUnit, row.loops));
        ASSERT_NE(action, nullptr);
        EXPECT_FLOAT_EQ(action->getDuration(), row.duration);
        ASSERT_EQ(action->getSplitTimes().size(), row.splits.size());
        for (size_t i = 0; i < row.splits.size(); ++i) {
            EXPECT_FLOAT_EQ(action->getSplitTimes()[i], row.splits[i]) << "frame " << i;
        }
    }
    EXPECT_EQ(SGAnimate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, FramesFollowTheTimeline)
{
    struct Step {
        float t;
        std::vector<int> shown;  // pictures shown by this update, in order
    };
    struct Row {
        const char* label;
        std::vector<float> units;
        uint32_t loops;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"units 1, 2, 1",
         {1, 2, 1},
         1,
         {{0, {0}}, {0.2f, {}}, {0.25f, {1}}, {0.74f, {}}, {0.75f, {2}}, {0.9f, {}}, {1, {}}}},
        {"a long step shows every frame it passes, in order", {1, 2, 1}, 1, {{0.8f, {0, 1, 2}}}},
        {"the last update shows what is left", {1, 1, 1, 1}, 1, {{0.3f, {0, 1}}, {1, {2, 3}}}},
        {"two loops start again from the first frame",
         {1, 2, 1},
         2,
         {{0, {0}}, {0.3f, {1}}, {0.45f, {2}}, {0.5f, {0}}, {0.6f, {}}, {0.9f, {1, 2}}, {1, {}}}},
        // Only one new loop is counted per update: the third loop, passed
        // within the last step, is not played again.
        {"a loop passed over within one step is not played",
         {1, 1},
         3,
         {{0.1f, {0}}, {0.5f, {0, 1}}, {1, {}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SGAnimate* action = SGAnimate::create(animation(row.units, 0.1f, row.loops));
        action->startWithTarget(sprite);
        sprite->take();
        for (const Step& step : row.steps) {
            action->update(step.t);
            EXPECT_EQ(sprite->take(), step.shown) << "t = " << step.t;
        }
        EXPECT_EQ(sprite->current(), static_cast<int>(row.units.size()) - 1);
        action->stop();
    }
}

TEST_F(AnimateTest, RunOnASpriteItEndsOnTheLastFrameOrRestoresTheStart)
{
    struct Row {
        bool restore;
        int finalPicture;
    };
    for (const Row& row : {Row{false, 2}, Row{true, kStart}}) {
        SCOPED_TRACE(row.restore ? "restore" : "keep");
        sprite->setTextureRect(SGRect(90, 90, 10, 10));
        SGAnimate* action = SGAnimate::create(animation({1, 2, 1}, 0.1f, 2, row.restore));
        sprite->runAction(action);
        sprite->take();
        frames(12, 0.1f);  // 0.8 s of animation and a bit more
        EXPECT_EQ(runningActions(sprite), 0u);
        const std::vector<int> expected =
            row.restore ? std::vector<int>{0, 1, 2, 0, 1, 2, kStart} : std::vector<int>{0, 1, 2, 0, 1, 2};
        EXPECT_EQ(sprite->take(), expected);
        EXPECT_EQ(sprite->current(), row.finalPicture);
    }
}

TEST_F(AnimateTest, StoppingEarlyRestoresTheFrameShownAtTheStart)
{
    sprite->setTextureRect(SGRect(90, 90, 10, 10));
    SGAnimate* action = SGAnimate::create(animation({1, 1, 1}, 1.0f, 1, true));
    action->startWithTarget(sprite);
    action->update(0.0f);
    action->update(0.5f);
    EXPECT_EQ(sprite->current(), 1);
    action->stop();
    EXPECT_EQ(sprite->current(), kStart);

    // Started again, it keeps the picture shown at the new start.
    sprite->setTextureRect(SGRect(20, 0, 10, 10));
    action->startWithTarget(sprite);
    action->update(0.0f);
    EXPECT_EQ(sprite->current(), 0);
    action->stop();
    EXPECT_EQ(sprite->current(), 2);

    // Without the flag the last picture shown stays.
    SGAnimate* keeping = SGAnimate::create(animation({1, 1, 1}, 1.0f, 1, false));
    keeping->startWithTarget(sprite);
    keeping->update(0.4f);
    keeping->stop();
    EXPECT_EQ(sprite->current(), 1);
}

TEST_F(AnimateTest, ReversePlaysCopiesOfTheFramesBackwards)
{
    SGAnimation* forward = animation({1, 2, 3}, 0.1f, 2, true);
    SGAnimate* action = SGAnimate::create(forward);
    auto* backward = dynamic_cast<SGAnimate*>(action->reverse());
    ASSERT_NE(backward, nullptr);
    SGAnimation* reversed = backward->getAnimation();
    ASSERT_NE(reversed, forward);
    ASSERT_EQ(reversed->getFrames()->count(), 3u);
    EXPECT_FLOAT_EQ(reversed->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(reversed->getLoops(), 2u);
    EXPECT_TRUE(reversed->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(backward->getDuration(), action->getDuration());
    for (unsigned int i = 0; i < 3; ++i) {
        auto* copy = static_cast<SGAnimationFrame*>(reversed->getFrames()->objectAtIndex(i));
        auto* original = static_cast<SGAnimationFrame*>(forward->getFrames()->objectAtIndex(2 - i));
        EXPECT_NE(copy, original);
        EXPECT_NE(copy->getSpriteFrame(), original->getSpriteFrame());
        EXPECT_EQ(pictureOf(copy->getSpriteFrame()->getRect()), static_cast<int>(2 - i));
        EXPECT_FLOAT_EQ(copy->getDelayUnits(), original->getDelayUnits());
    }
    // Units 3, 2, 1: the shares before each frame are 0, 1/2 and 5/6.
    EXPECT_FLOAT_EQ(backward->getSplitTimes()[1], 0.5f);
    EXPECT_FLOAT_EQ(backward->getSplitTimes()[2], 5.0f / 6.0f);
    // The forward animation is untouched.
    EXPECT_EQ(pictureOf(static_cast<SGAnimationFrame*>(forward->getFrames()->objectAtIndex(0))
                            ->getSpriteFrame()
                            ->getRect()),
              0);

    backward->startWithTarget(sprite);
    sprite->take();
    backward->update(0.3f);  // loop 1 at 0.6: pictures 2 and 1
    EXPECT_EQ(sprite->take(), (std::vector<int>{2, 1}));
    backward->stop();
}

TEST_F(AnimateTest, CopyPlaysACopyOfTheAnimation)
{
    SGAnimation* original = animation({1, 2, 1}, 0.1f, 2);
    SGAnimate* action = SGAnimate::create(original);
    action->setTag(5);
    SGObject* copied = action->copy();
    auto* copy = dynamic_cast<SGAnimate*>(copied);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTag(), 5);
    EXPECT_NE(copy->getAnimation(), original);
    EXPECT_EQ(copy->getAnimation()->getFrames()->objectAtIndex(1), original->getFrames()->objectAtIndex(1));
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.8f);
    EXPECT_EQ(copy->getSplitTimes(), action->getSplitTimes());
    EXPECT_EQ(copy->getTarget(), nullptr);
    copy->release();
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteNothingHappens)
{
    SGNodeRGBA* node = addNode();
    node->runAction(SGAnimate::create(animation({1, 1}, 0.1f, 1, true)));
    frames(4, 0.1f);
    EXPECT_EQ(runningActions(node), 0u);
    EXPECT_TRUE(sprite->shown.empty());
}
