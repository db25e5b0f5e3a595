/*
 * Checks how animation time turns into bone positions, slot attachments and events, without any
 * scene node. The fixture builds a fresh Skeleton and AnimationState over the shared arm data for
 * each test, and step advances both by one frame. Expected values are worked out from the keys in
 * SkeletonTestData.h, so a change there has to be carried over here. The later tests leave the
 * state aside and look at skins and at the vertices that attachments compute.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SkeletonTestData.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonSkin.h"

using namespace spine;

namespace {

// World positions go through float sines and cosines, so they are compared with this tolerance.
constexpr float kEps = 1e-3f;

class SkeletonPoseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = skeletontest::armData();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // members without checking them.
        ASSERT_NE(data, nullptr);
        skeleton = std::make_unique<Skeleton>(data);
        stateData = std::make_shared<AnimationStateData>(data);
        state = std::make_unique<AnimationState>(stateData);
    }

    // Advances the state and poses the skeleton; returns the events.
    std::vector<TrackEvent> step(float dt)
    {
        std::vector<TrackEvent> events;
        // The order matters: update moves the track times, apply writes the local bone values and
        // collects the events passed, and updateWorldTransform derives world positions from those
        // values. Without the last call worldX and worldY would still show the previous pose.
        state->update(dt);
        state->apply(*skeleton, &events);
        skeleton->updateWorldTransform();
        return events;
    }

    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::shared_ptr<AnimationStateData> stateData;
    std::unique_ptr<AnimationState> state;
};

TEST_F(SkeletonPoseTest, SetupPosePlacesChildBonesThroughTheirParents)
{
    // No step has run, so a new skeleton must already have its world transforms. The hand's local
    // (20, 0) turned by 90 degrees is (0, 20), and adding the arm's (10, 0) gives (10, 20).
    const Bone* hand = skeleton->findBone("hand");
    ASSERT_NE(hand, nullptr);
    // The arm stands at (10, 0) turned a quarter: its child 20 along it.
    EXPECT_NEAR(hand->worldX, 10, kEps);
    EXPECT_NEAR(hand->worldY, 20, kEps);
    EXPECT_NEAR(skeleton->findBone("arm")->worldRotation(), 90, kEps);
    EXPECT_EQ(skeleton->findBone("missing"), nullptr);
}

TEST_F(SkeletonPoseTest, BonePositionsAfterAKnownTime)
{
    state->setAnimation(0, data->findAnimation("swing"), false);
    step(0.5f);
    // Halfway the arm has turned 45 degrees more than its setup 90.
    const Bone* arm = skeleton->findBone("arm");
    const Bone* hand = skeleton->findBone("hand");
    EXPECT_NEAR(arm->rotation, 135, kEps);
    // The cosine of 135 degrees is about -0.707, which puts the hand near (-4.14, 14.14).
    EXPECT_NEAR(hand->worldX, 10 + 20 * std::cos(135 * 3.14159265f / 180), kEps);
    EXPECT_NEAR(hand->worldY, 20 * std::sin(135 * 3.14159265f / 180), kEps);

    // A non-looping animation holds its last pose.
    step(5.0f);
    EXPECT_NEAR(arm->rotation, 180, kEps);
}

TEST_F(SkeletonPoseTest, TranslationMovesEveryDescendant)
{
    state->setAnimation(0, data->findAnimation("slide"), true);
    step(1.0f);
    // Half of the 2 s slide moves the root by (20, -10), so the hand goes from its setup (10, 20)
    // to (30, 10).
    EXPECT_NEAR(skeleton->findBone("root")->worldX, 20, kEps);
    EXPECT_NEAR(skeleton->findBone("hand")->worldX, 30, kEps);
    EXPECT_NEAR(skeleton->findBone("hand")->worldY, 10, kEps);
    // Looping: 2.5 s in is 0.5 s into the second pass.
    step(1.5f);
    // A quarter of the slide's 40 gives 10.
    EXPECT_NEAR(skeleton->findBone("root")->worldX, 10, kEps);
}

TEST_F(SkeletonPoseTest, EventsArriveInTheFrameThatPassesTheirTime)
{
    state->setAnimation(0, data->findAnimation("swing"), false);
    struct Seen {
        float at;
        std::string name;
        int value;
    };
    std::vector<Seen> seen;
    float now = 0;
    // Six steps run 1.2 s, past the end of the swing, so an event raised again after the end would
    // show up in the count.
    for (int i = 0; i < 6; ++i) {
        now += 0.2f;
        for (const TrackEvent& e : step(0.2f)) {
            seen.push_back({now, e.event.data->name, e.event.intValue});
            EXPECT_EQ(e.trackIndex, 0);
        }
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "step");
    EXPECT_NEAR(seen[0].at, 0.4f, kEps);  // 0.25 lies in (0.2, 0.4]
    EXPECT_EQ(seen[0].value, 7);          // the event data's value
    EXPECT_EQ(seen[1].name, "shout");
    // 0.75 lies in (0.6, 0.8], so the fourth step reports it.
    EXPECT_NEAR(seen[1].at, 0.8f, kEps);
    EXPECT_EQ(seen[1].value, 3);  // the key's own value
}

TEST_F(SkeletonPoseTest, LoopingAnimationRaisesItsEventsEveryPass)
{
    state->setAnimation(2, data->findAnimation("tick"), true);
    int count = 0;
    // An event exactly at time 0 must not be lost, although no time lies before it. Stopping at
    // 2.5 s, in the middle of a pass, keeps the count independent of whether an event on a pass
    // boundary is raised by the step that ends there or by the next one.
    for (int i = 0; i < 10; ++i) {
        for (const TrackEvent& e : step(0.25f)) {
            EXPECT_EQ(e.trackIndex, 2);
            ++count;
        }
    }
    // Time 0 of the first pass and the starts of passes 2 and 3 (2.5 s run).
    EXPECT_EQ(count, 3);
}

TEST_F(SkeletonPoseTest, QueuedAnimationsStartAfterTheCurrentOnePlusTheirDelay)
{
    const Animation* swing = data->findAnimation("swing");
    const Animation* slide = data->findAnimation("slide");
    const Animation* wave = data->findAnimation("wave");
    state->setAnimation(0, swing, false);
    // The delay counts from the end of the entry before: the swing lasts 1 s, so the slide starts
    // at 1.5 s. A delay of 0 means directly after that end, not at once.
    ASSERT_NE(state->addAnimation(0, slide, false, 0.5f), nullptr);
    ASSERT_NE(state->addAnimation(0, wave, false, 0), nullptr);

    step(1.4f);
    EXPECT_EQ(state->getCurrent(0)->animation, swing);
    step(0.2f);
    ASSERT_EQ(state->getCurrent(0)->animation, slide);
    // 1.6 s have passed. The 0.1 s beyond the start is carried into the new entry instead of being
    // lost, and the same happens again for the wave.
    EXPECT_NEAR(state->getCurrent(0)->time, 0.1f, kEps);
    // The slide lasts 2 s; the wave follows at once.
    step(2.0f);
    ASSERT_EQ(state->getCurrent(0)->animation, wave);
    EXPECT_NEAR(state->getCurrent(0)->time, 0.1f, kEps);
}

TEST_F(SkeletonPoseTest, EventsOfTheLastStretchStillFireWhenTheNextEntryTakesOver)
{
    state->setAnimation(0, data->findAnimation("swing"), false);
    state->addAnimation(0, data->findAnimation("slide"), false, 0);
    // This step already passes the event at 0.25 and drops its result, so the next step has one
    // event left to report.
    step(0.5f);
    // One step passes the shout at 0.75 and the end of the swing.
    const std::vector<TrackEvent> events = step(0.7f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event.data->name, "shout");
    EXPECT_EQ(state->getCurrent(0)->animation, data->findAnimation("slide"));
}

TEST_F(SkeletonPoseTest, AddingToAnEmptyTrackWaitsOutTheDelay)
{
    state->addAnimation(1, data->findAnimation("swing"), false, 1.0f);
    // At 0.5 s the delay is still running and the arm keeps its setup rotation. At 1.5 s the swing
    // is 0.5 s in, which adds 45 degrees.
    step(0.5f);
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, 90, kEps);
    step(1.0f);
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, 135, kEps);
}

TEST_F(SkeletonPoseTest, MixTimeBlendsTheChange)
{
    stateData->setMix("swing", "slide", 1.0f);
    state->setAnimation(0, data->findAnimation("swing"), false);
    step(1.0f);  // arm at 180
    state->setAnimation(0, data->findAnimation("slide"), false);
    step(0.5f);
    // The slide keys no rotation: the arm still shows the swing's end,
    // while the root is half-way blended into the slide's 10.
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, 180, kEps);
    // At 0.5 s the slide's own x is 40 * 0.25 = 10. Half of the 1 s mix has passed and the swing
    // does not move the root, so x is halfway between 0 and 10.
    EXPECT_NEAR(skeleton->findBone("root")->x, 5, kEps);
    // An unknown animation name is reported by the return value.
    EXPECT_FALSE(stateData->setMix("swing", "nothing", 1.0f));
}

TEST_F(SkeletonPoseTest, AttachmentKeysChangeWhatASlotShows)
{
    Slot* hand = skeleton->findSlot("hand");
    ASSERT_NE(hand->attachment(), nullptr);
    EXPECT_EQ(hand->attachment()->name(), "fist");
    state->setAnimation(0, data->findAnimation("wave"), false);
    step(0.1f);
    EXPECT_EQ(hand->attachment()->name(), "open");
    // This brings the time to 0.5 s, past the key at 0.4 after which the slot shows nothing.
    step(0.4f);
    EXPECT_EQ(hand->attachment(), nullptr);
    // Restores the attachment named in the slot's setup, whatever the animation left there.
    skeleton->setSlotsToSetupPose();
    EXPECT_EQ(hand->attachment()->name(), "fist");
}

TEST_F(SkeletonPoseTest, RefusesNullAnimationsAndAbsurdTracks)
{
    EXPECT_EQ(state->setAnimation(0, nullptr, false), nullptr);
    EXPECT_EQ(state->setAnimation(-1, data->findAnimation("swing"), false), nullptr);
    EXPECT_EQ(state->setAnimation(1 << 20, data->findAnimation("swing"), false), nullptr);
    // The check on the index has to come before the track list grows, or a refused call would
    // leave empty tracks behind.
    EXPECT_EQ(state->trackCount(), 0u);
}

TEST_F(SkeletonPoseTest, SkinChangeReplacesTheAttachmentsShown)
{
    Slot* body = skeleton->findSlot("body");
    ASSERT_NE(body->attachment(), nullptr);
    EXPECT_EQ(body->attachment()->kind(), AttachmentKind::Region);
    // Both skins have an entry "body" for this slot, so the change swaps the region for the mesh
    // of the same name.
    ASSERT_TRUE(skeleton->setSkinByName("blue"));
    ASSERT_NE(body->attachment(), nullptr);
    EXPECT_EQ(body->attachment()->kind(), AttachmentKind::WeightedMesh);
    EXPECT_FALSE(skeleton->setSkinByName("green"));
    // A failed lookup keeps the skin that was set before.
    EXPECT_EQ(skeleton->skin()->name(), "blue");
}

TEST_F(SkeletonPoseTest, WeightedMeshFollowsItsBones)
{
    ASSERT_TRUE(skeleton->setSkinByName("blue"));
    // The cast holds because the blue skin is set; in the default skin this slot shows a region.
    auto* mesh = static_cast<WeightedMeshAttachment*>(skeleton->findSlot("body")->attachment());
    std::vector<float> vertices;
    mesh->computeWorldVertices(*skeleton, vertices);
    // Four vertices with x and y each, so vertex 2 sits at indices 4 and 5. Its expected place is
    // 0.5 * (10, 15) + 0.5 * (10, 0) = (10, 7.5).
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_NEAR(vertices[0], -10, kEps);
    EXPECT_NEAR(vertices[1], 5, kEps);
    // Vertex 2 is half on the body at (10, 15) and half on the arm's origin.
    EXPECT_NEAR(vertices[4], 10, kEps);
    EXPECT_NEAR(vertices[5], 7.5f, kEps);
    // Its uvs map into the blue region (16..32 of 64 across, 0..16 of 32 down).
    ASSERT_EQ(mesh->uvs().size(), 8u);
    // The first vertex has the uv (0, 1) within its image, which maps to the left edge 16/64 and
    // the lower edge 16/32 of the region.
    EXPECT_NEAR(mesh->uvs()[0], 0.25f, kEps);
    EXPECT_NEAR(mesh->uvs()[1], 0.5f, kEps);
}

TEST_F(SkeletonPoseTest, LinkedMeshSharesItsParentsGeometryWithItsOwnImage)
{
    std::shared_ptr<Skin> blue = data->findSkin("blue");
    const SkinEntry* parent = blue->findEntry(0, "body");
    const SkinEntry* linked = blue->findEntry(0, "body2");
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(linked, nullptr);
    auto* parentMesh = static_cast<WeightedMeshAttachment*>(parent->attachment.get());
    auto* linkedMesh = static_cast<WeightedMeshAttachment*>(linked->attachment.get());
    EXPECT_EQ(linkedMesh->parentMesh(), parentMesh);
    // The geometry is the same object, not an equal copy. The uvs are kept per mesh, because they
    // depend on the region of each one.
    EXPECT_EQ(linkedMesh->geometry(), parentMesh->geometry());
    EXPECT_NEAR(linkedMesh->uvs()[0], 0.0f, kEps);  // the red region
}

TEST_F(SkeletonPoseTest, RegionCornersFollowBoneAndAttachmentTransforms)
{
    // No skin has been set, so the slot shows the default skin's region and the cast holds.
    auto* body = static_cast<RegionAttachment*>(skeleton->findSlot("body")->attachment());
    float corners[8];
    body->computeWorldVertices(skeleton->findSlot("body")->bone(), corners);
    // 20 x 10 centred on the body bone at (0, 5): bottom-left, top-left,
    // top-right, bottom-right.
    const float expected[8] = {-10, 0, -10, 10, 10, 10, 10, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(corners[i], expected[i], kEps) << i;
    }
}

}  // namespace
