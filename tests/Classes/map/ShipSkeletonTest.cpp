/*
 * Builds small ship skeletons from JSON held in memory and checks how engine flames and the setup
 * callback are attached to them. shipData makes the skeleton data, createWithData turns it into a
 * node, and attachEngineFlames or prepareShipSkeleton then works on that node. The cases vary the
 * extra bones and the presence of the setup event. Each test runs inside an autorelease pool
 * pushed and popped by the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SGAutoreleasePool.h"
#include "map/KVShipSkeleton.h"
#include "nodes/SGNode.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonJson.h"

namespace {

// The bones text is spliced in right after the root bone, so it must be empty or begin with a
// comma. withEvent adds the event both to the declarations and to the timeline of "Setup Red"; the
// animation itself exists either way.
std::shared_ptr<spine::SkeletonData> shipData(const std::string& bones, bool withEvent)
{
    const std::string json = R"({"bones": [{"name": "root"})" + bones + R"(],
      "slots": [{"name": "hull", "bone": "root", "attachment": "hull"}],
      "skins": [{"name": "default", "attachments": [
          {"slot": "hull", "name": "hull", "type": "region", "image": "hull", "width": 8, "height": 8}]},
        {"name": "Red", "attachments": [
          {"slot": "hull", "name": "hull", "type": "region", "image": "hull", "width": 9, "height": 9}]}],
      "events": [)" + std::string(withEvent ? R"({"name": "Setup Complete"})" : "") +
                             R"(],
      "animations": [{"name": "Setup Red", "duration": 0.5)" +
                             std::string(withEvent ? R"(, "events": [{"time": 0.25, "name": "Setup Complete"}])" : "") +
                             "}]}";
    std::string error;
    // The atlas region has the same name as the image in both skins, which is how the region
    // attachments find it.
    spine::SkeletonJson reader(spine::Atlas::parse("page ship.png 16 16\nregion hull 0 0 16 16\n", "", &error));
    return reader.readSkeletonData(json);
}

class ShipSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
    static sg::SGNode* flame() { return sg::SGNode::create(); }
};

TEST_F(ShipSkeletonTest, FlamesHangOnlyAtBonesThatExist)
{
    struct Case {
        const char* name;
        std::string bones;
        int flames;
    };
    // A bone without x and y sits at 0, 0 and counts as no engine, so the second case has two
    // engine bones but expects one flame.
    const Case cases[] = {
        {"two engines", R"(, {"name": "Engine", "parent": "root", "x": 5, "y": -3},
                          {"name": "Engine 2", "parent": "root", "x": -5, "y": -3})", 2},
        {"second engine at the origin", R"(, {"name": "Engine", "parent": "root", "x": 5, "y": -3},
                                          {"name": "Engine 2", "parent": "root"})", 1},
        {"no engine bones", "", 0},
    };
    for (const Case& c : cases) {
        spine::SkeletonAnimation* ship = spine::SkeletonAnimation::createWithData(shipData(c.bones, true));
        ASSERT_NE(ship, nullptr) << c.name;
        EXPECT_EQ(attachEngineFlames(ship, flame), c.flames) << c.name;
        // Attaching again must replace the flames, not add to them: with two engines the child
        // count stays at 2 and does not grow to 4.
        EXPECT_EQ(attachEngineFlames(ship, flame), c.flames) << c.name << ": placed again";
        EXPECT_EQ(static_cast<int>(ship->getChildrenCount()), c.flames) << c.name << ": the old flames went";
    }
    spine::SkeletonAnimation* ship = spine::SkeletonAnimation::createWithData(
        shipData(R"(, {"name": "Engine", "parent": "root", "x": 5, "y": -3})", true));
    EXPECT_EQ(attachEngineFlames(ship, [] { return static_cast<sg::SGNode*>(nullptr); }), 0)
        << "a flame that cannot be made is left out";
    EXPECT_EQ(attachEngineFlames(nullptr, flame), 0);
}

TEST_F(ShipSkeletonTest, SetupCompleteEventAttachesOnlyWhenTheDataDeclaresIt)
{
    EXPECT_FALSE(prepareShipSkeleton(nullptr, "Red", [] {})) << "a failed load is refused";

    for (bool withEvent : {true, false}) {
        spine::SkeletonAnimation* ship = spine::SkeletonAnimation::createWithData(
            shipData(R"(, {"name": "Engine", "parent": "root", "x": 5, "y": -3})", withEvent));
        ASSERT_NE(ship, nullptr);
        // The callback holds this counter by reference, so the ship must not be updated once this
        // pass of the loop is over.
        int completed = 0;
        EXPECT_TRUE(prepareShipSkeleton(ship, "Red", [&] { ++completed; }));
        // Forty steps of 1/60 s make about 0.67 s, which passes the event at 0.25 s and the end of
        // the animation at 0.5 s. It stops short of 0.75 s, where a looping animation would fire
        // the event a second time.
        for (int i = 0; i < 40; ++i) {
            ship->update(1.0f / 60.0f);
        }
        EXPECT_EQ(completed, withEvent ? 1 : 0);
    }
    spine::SkeletonAnimation* plain = spine::SkeletonAnimation::createWithData(shipData("", false));
    EXPECT_TRUE(prepareShipSkeleton(plain, "Blue", nullptr)) << "a missing skin or animation is no failure";
}

}  // namespace
