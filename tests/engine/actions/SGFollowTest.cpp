#include <gtest/gtest.h>

#include "NodeActionsTestSupport.h"
#include "actions/SGFollow.h"

using namespace sg;
using nodeactionstest::expectPoint;
using nodeactionstest::NodeActionTest;

namespace {

// The screen is 480 x 320 points: its centre is (240, 160). The world node
// runs the follow action; the followed node is its child.
class FollowTest : public NodeActionTest {
protected:
    void SetUp() override
    {
        NodeActionTest::SetUp();
        world = addNode();
        hero = SGNode::create();
        world->addChild(hero);
    }

    SGFollow* follow(const SGRect& rect)
    {
        SGFollow* action = SGFollow::create(hero, rect);
        world->runAction(action);
        return action;
    }
    void place(float x, float y)
    {
        hero->setPosition(SGPoint(x, y));
        frame(0.016f);
    }

    SGNodeRGBA* world = nullptr;
    SGNode* hero = nullptr;
};

}  // namespace

TEST_F(FollowTest, WithoutABoundaryTheFollowedNodeStaysAtTheCentre)
{
    SGFollow* action = follow(SGRectZero);
    EXPECT_FALSE(action->isBoundarySet());
    struct Row {
        float scale;
        SGPoint hero;
        SGPoint world;
    };
    const Row rows[] = {
        {1, {0, 0}, {240, 160}},
        {1, {100, 50}, {140, 110}},
        {1, {-60, 400}, {300, -240}},
        {2, {100, 50}, {280, 220}},  // twice as far
    };
    for (const Row& row : rows) {
        world->setScale(row.scale);
        place(row.hero.x, row.hero.y);
        expectPoint(world->getPosition(), row.world.x, row.world.y, "scale and hero");
        if (row.scale == 1) {
            expectPoint(hero->convertToWorldSpace(SGPointZero), 240, 160, "the hero on screen");
        }
    }
}

TEST_F(FollowTest, AWorldLargerThanTheScreenClampsTheScroll)
{
    // left -520, right 0, bottom -680, top 0.
    follow(SGRect(0, 0, 1000, 1000));
    struct Row {
        SGPoint hero;
        SGPoint world;
    };
    const Row rows[] = {
        {{100, 100}, {0, 0}},          // near the origin corner
        {{600, 500}, {-360, -340}},    // inside: centred
        {{2000, 2000}, {-520, -680}},  // past the far corner
        {{-50, 900}, {0, -680}},
    };
    for (const Row& row : rows) {
        place(row.hero.x, row.hero.y);
        expectPoint(world->getPosition(), row.world.x, row.world.y, "clamped");
    }
    world->setScale(2);
    place(600, 500);
    expectPoint(world->getPosition(), -720, -680, "bounds scale with the world");
}

TEST_F(FollowTest, AWorldWiderButLowerThanTheScreenIsCentredVertically)
{
    follow(SGRect(0, 0, 1000, 200));  // top and bottom both 60
    place(600, 0);
    expectPoint(world->getPosition(), -360, 60, "x follows, y fixed");
    place(5000, 5000);
    expectPoint(world->getPosition(), -520, 60, "x clamped, y fixed");
}

TEST_F(FollowTest, AWorldSmallerThanTheScreenLeavesTheTargetWhereItIs)
{
    world->setPosition(SGPoint(7, 9));
    SGFollow* action = follow(SGRect(0, 0, 100, 100));
    EXPECT_TRUE(action->isBoundaryFullyCovered());
    place(50, 50);
    place(3000, -3000);
    expectPoint(world->getPosition(), 7, 9, "untouched");
}

TEST_F(FollowTest, ItEndsWhenTheFollowedNodeLeavesTheRunningScene)
{
    SGFollow* action = follow(SGRectZero);
    frame(0.016f);
    EXPECT_EQ(runningActions(world), 1u);
    EXPECT_FALSE(action->isDone());
    hero->retain();
    world->removeChild(hero, false);
    frame(0.016f);
    EXPECT_EQ(runningActions(world), 0u);
    hero->release();
}

TEST_F(FollowTest, ACopyFollowsTheSameNodeAndANullNodeIsRefused)
{
    EXPECT_EQ(SGFollow::create(nullptr, SGRectZero), nullptr);

    SGFollow* original = SGFollow::create(hero, SGRect(0, 0, 1000, 200));
    original->setTag(3);
    auto* copy = static_cast<SGFollow*>(original->copy()->autorelease());
    EXPECT_EQ(copy->getFollowedNode(), hero);
    EXPECT_EQ(copy->getTag(), 3);
    world->runAction(copy);
    place(600, 0);
    expectPoint(world->getPosition(), -360, 60, "the copy keeps the boundary");
}
