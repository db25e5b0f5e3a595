/*
 * Drives SkeletonAnimation as a scene node: creation from skeleton data, playback through update,
 * event delivery, name lookups and bounds. The tests use the skeleton from skeletontest::armData,
 * so expected times and positions follow from its numbers. One test manages the autorelease pool
 * by hand to control which reference keeps the node alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonTestData.h"
#include "base/SGAutoreleasePool.h"
#include "nodes/SGNode.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAttachments.h"
#include "support/SGTestHeadless.h"

using namespace spine;

namespace {

class SkeletonAnimationNodeTest : public sgtest::HeadlessDirectorTest {};

TEST_F(SkeletonAnimationNodeTest, NoDataGivesNoNode)
{
    EXPECT_EQ(SkeletonAnimation::createWithData(nullptr), nullptr);
}

TEST_F(SkeletonAnimationNodeTest, UpdateDeliversEventsToTheListenerWithTheirTrack)
{
    SkeletonAnimation* node = SkeletonAnimation::createWithData(skeletontest::armData());
    ASSERT_NE(node, nullptr);
    const EventData* shout = node->getSkeletonData().findEvent("shout");
    std::vector<std::pair<int, std::string>> heard;
    node->setEventListener([&](int track, Event* event) {
        heard.emplace_back(track, event->data->name);
        // The event must point at the node's own EventData, not at a copy. Both sides are false
        // for "step" and true for "shout".
        EXPECT_EQ(event->data == shout, event->data->name == "shout");
    });
    ASSERT_NE(node->setAnimation(3, "swing", false), nullptr);
    // Five updates run 1.25 s, past the swing's end at 1 s. Its events at 0.25 and 0.75 must each
    // be heard once, on track 3.
    for (int i = 0; i < 5; ++i) {
        node->update(0.25f);
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(3, std::string("step")));
    EXPECT_EQ(heard[1], std::make_pair(3, std::string("shout")));
    // The pose was updated in the same frame.
    EXPECT_NEAR(node->findBone("arm")->rotation, 180, 1e-3);
}

TEST_F(SkeletonAnimationNodeTest, UnknownNamesChangeNothing)
{
    SkeletonAnimation* node = SkeletonAnimation::createWithData(skeletontest::armData());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->setAnimation(0, "Setup ", false), nullptr);
    EXPECT_EQ(node->addAnimation(0, "nothing", true, 1), nullptr);
    // The refused calls must not leave an entry behind on the track.
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_FALSE(node->setSkin("nothing"));
    EXPECT_EQ(node->getSkeleton()->skin(), nullptr);
    // Two separate misses: the slot "hand" exists but has no "glove", and there is no slot "tail".
    EXPECT_FALSE(node->setAttachment("hand", "glove"));
    EXPECT_FALSE(node->setAttachment("tail", "fist"));
}

TEST_F(SkeletonAnimationNodeTest, ListenerMayRemoveTheNodeItHears)
{
    auto* parent = sg::SGNode::create();
    // The test's own reference keeps the parent alive when the pool is popped below; the release
    // at the end balances it.
    parent->retain();
    SkeletonAnimation* node = SkeletonAnimation::createWithData(skeletontest::armData());
    parent->addChild(node);
    // Popping the pool drops the reference it held on the node, which leaves the parent's. The
    // push then puts a pool back in place.
    sg::SGPoolManager::sharedPoolManager()->pop();
    sg::SGPoolManager::sharedPoolManager()->push();
    // "tick" has an event at time 0, so the very first update reaches the listener.
    node->setAnimation(0, "tick", true);
    int calls = 0;
    node->setEventListener([&](int, Event*) {
        ++calls;
        // This drops the last reference while update is still running, so the node must keep
        // itself alive until update returns. The test does not touch node afterwards; calls lives
        // on the test's stack.
        node->removeFromParentAndCleanup(true);
    });
    node->update(0.1f);  // the only reference goes inside the call
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}

TEST_F(SkeletonAnimationNodeTest, NewStateDataDropsWhatTheTracksPlayed)
{
    SkeletonAnimation* node = SkeletonAnimation::createWithData(skeletontest::armData());
    node->setAnimation(0, "swing", true);
    auto mixes = std::make_shared<AnimationStateData>(node->getSkeleton()->sharedData());
    mixes->defaultMix = 0.2f;
    // Replacing the state data empties the tracks, so animations have to be set after this call,
    // not before.
    node->setAnimationStateData(mixes);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(node->getState()->data().defaultMix, 0.2f);
}

TEST_F(SkeletonAnimationNodeTest, BoundingBoxCoversTheShownAttachments)
{
    SkeletonAnimation* node = SkeletonAnimation::createWithData(skeletontest::armData());
    node->setPosition(100, 50);
    const sg::SGRect box = node->boundingBox();
    // The body 20 x 10 around (0, 5) and the fist 4 x 4 around (10, 20).
    EXPECT_NEAR(box.getMinX(), 90, 1e-3);
    // In skeleton space the two boxes together span -10 to 12 across and 0 to 22 up; the node
    // position (100, 50) shifts that to 90..112 and 50..72. No update has run, so the setup pose
    // must already count.
    EXPECT_NEAR(box.getMinY(), 50, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 112, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 72, 1e-3);
}

}  // namespace
