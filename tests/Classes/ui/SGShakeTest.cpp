/*
 * Checks the shake action by driving update() by hand, with the progress from 0 to 1 as its
 * argument. The offset is random within the strength of each axis, grows with the progress and is
 * added to the position the node had at the start. The random generator is seeded so that the
 * tests can work out the same offsets beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/SGAutoreleasePool.h"
#include "base/SGRandom.h"
#include "nodes/SGNode.h"
#include "ui/SGShake.h"

namespace {

class SGShakeTest : public ::testing::Test {
protected:
    // Objects made by create() are autoreleased; a pool for each test frees them when it is popped
    // in TearDown().
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(SGShakeTest, OffsetsStayWithinTheStrengthScaledByTime)
{
    sg::SGNode* node = sg::SGNode::create();
    node->setPosition(sg::SGPoint(100.0f, 50.0f));
    SGShake* shake = SGShake::create(3.0f, 2.0f, 5.0f);
    ASSERT_NE(shake, nullptr);
    EXPECT_FLOAT_EQ(shake->getDuration(), 3.0f);
    shake->startWithTarget(node);
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        shake->update(t);
        const sg::SGPoint p = node->getPosition();
        // At t = 0.5 the x offset may reach 2 * 0.5 = 1 point. The small extra allows for float
        // rounding near 100.
        EXPECT_LE(std::fabs(p.x - 100.0f), 2.0f * t + 1e-4f);
        EXPECT_LE(std::fabs(p.y - 50.0f), 5.0f * t + 1e-4f);
    }
    // A progress of 0 brings the node back to its start, which shows that offsets do not add up
    // from one update to the next.
    shake->update(0.0f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 50.0f);
}

TEST_F(SGShakeTest, TremblesWithTheEngineVisualGeneratorAndKeepsItsLastOffset)
{
    sg::SGNode* node = sg::SGNode::create();
    node->setPosition(sg::SGPoint(10.0f, 20.0f));
    sg::sgVisualSrand(3);
    const float rx = static_cast<float>(sg::sgVisualRand()) / 32767.0f;
    const float ry = static_cast<float>(sg::sgVisualRand()) / 32767.0f;
    // Seeding again lets the shake draw the same two numbers, x before y. A draw of 0.75 would
    // give (8 * 0.75 - 4) * 0.5 = 1, so x would be 11.
    sg::sgVisualSrand(3);
    SGShake* shake = SGShake::create(1.0f, 4.0f, 6.0f);
    shake->startWithTarget(node);
    shake->update(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 10.0f + (8.0f * rx - 4.0f) * 0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 20.0f + (12.0f * ry - 6.0f) * 0.5f);
    shake->update(1.0f);
    const sg::SGPoint last = node->getPosition();
    // stop() lets go of the target but does not move it back, so shakes in a row can shift a node
    // for good.
    shake->stop();
    EXPECT_EQ(shake->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(node->getPosition().x, last.x) << "the last offset stays";
    EXPECT_FLOAT_EQ(node->getPosition().y, last.y);

    // A second shake starts from where the first left the node.
    sg::sgVisualSrand(5);
    const float sx = static_cast<float>(sg::sgVisualRand()) / 32767.0f;
    const float sy = static_cast<float>(sg::sgVisualRand()) / 32767.0f;
    sg::sgVisualSrand(5);
    SGShake* again = SGShake::create(1.0f, 4.0f, 6.0f);
    again->startWithTarget(node);
    again->update(1.0f);
    again->stop();
    EXPECT_FLOAT_EQ(node->getPosition().x, last.x + (8.0f * sx - 4.0f));
    EXPECT_FLOAT_EQ(node->getPosition().y, last.y + (12.0f * sy - 6.0f));
}

TEST_F(SGShakeTest, ZeroStrengthLeavesTheNodeInPlace)
{
    sg::SGNode* node = sg::SGNode::create();
    node->setPosition(sg::SGPoint(-3.0f, 7.0f));
    SGShake* shake = SGShake::create(0.5f, 0.0f, 0.0f);
    shake->startWithTarget(node);
    // With strength 0 the offset is 0 whatever number is drawn, both midway and at the end.
    shake->update(0.3f);
    shake->update(1.0f);
    EXPECT_FLOAT_EQ(node->getPosition().x, -3.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 7.0f);
}

}  // namespace
