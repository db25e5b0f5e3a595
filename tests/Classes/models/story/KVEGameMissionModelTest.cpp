/*
 * Covers the payment factor of late missions and the start values of the mission, step, segment
 * and item models. The factor depends on the mission type, the end turn and the turn passed in,
 * and its cases sit on both sides of each step. The other tests work on setters, getters and
 * init() alone, without a database.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/SGAutoreleasePool.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"

namespace {

class KVEGameMissionModelTest : public ::testing::Test {
protected:
    // Models from create() belong to this pool and are not deleted by the tests, so no pointer may
    // be kept past TearDown.
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEGameMissionModelTest, OverdueFactor)
{
    struct Case {
        int missionType, endTurn, turn;
        float factor;
    };
    // Up to the end turn the factor is 1. After it, types up to 1000 start at 0.50 and lose 0.01
    // per full 10 turns late, down to 0.25: turn 349 is 249 late, so 0.50 - 0.24 = 0.26. Types
    // above 1000 start at 0.75 and lose 0.01 per full 25 turns, down to 0.50. In the last case the
    // turns late do not fit in an int.
    const Case cases[] = {
        {5, 100, 0, 1.0f},      {5, 100, 100, 1.0f},    {5, 100, 101, 0.50f},  {5, 100, 109, 0.50f},
        {5, 100, 110, 0.49f},   {5, 100, 119, 0.49f},   {5, 100, 349, 0.26f},  {5, 100, 350, 0.25f},
        {5, 100, 5000, 0.25f},  {1000, 100, 101, 0.50f},  // 1000 itself is an ordinary mission
        {1001, 100, 100, 1.0f}, {1001, 100, 101, 0.75f}, {1001, 100, 124, 0.75f}, {1001, 100, 125, 0.74f},
        {1001, 100, 724, 0.51f}, {1001, 100, 725, 0.50f}, {1001, 100, 99999, 0.50f},
        {-3, -5, 4, 0.50f},     {5, INT_MIN, INT_MAX, 0.25f},
    };
    for (const Case& c : cases) {
        KVEGameMissionModel* mission = KVEGameMissionModel::create();
        mission->setMissionType(c.missionType);
        mission->setEndTurn(c.endTurn);
        EXPECT_FLOAT_EQ(mission->getOverdueFactor(c.turn), c.factor)
            << "type " << c.missionType << " end " << c.endTurn << " turn " << c.turn;
    }
}

// Reads that do not join the map (and the later columns no read touches)
// leave these members at defined start values.
TEST_F(KVEGameMissionModelTest, UnjoinedMembersStartAtZeroOrEmpty)
{
    KVEGameMissionModel* mission = KVEGameMissionModel::create();
    EXPECT_EQ(mission->getRumorId(), 0);
    EXPECT_EQ(mission->getRumorType(), 0);
    EXPECT_EQ(mission->getMedicalRequired(), 0);
    EXPECT_EQ(mission->getWorldId(), 0);
    EXPECT_EQ(mission->getQuadName(), "");
    EXPECT_EQ(mission->getTotalPayment(), 0);
    EXPECT_EQ(mission->getFirstStepZoneId(), 0);

    KVEGameMissionStepModel* step = KVEGameMissionStepModel::create();
    EXPECT_EQ(step->getEndTurn(), 0);
    EXPECT_EQ(step->getMissionType(), 0);
    EXPECT_EQ(step->getWorldId(), 0);
    EXPECT_EQ(step->getQuadId(), 0);
    EXPECT_EQ(step->getName(), "");
    EXPECT_EQ(step->getPlanetName(), "");
    EXPECT_EQ(step->getQuadName(), "");
    // Values other than the start values go in first, so that init() is seen to reset a used step
    // and not just a new one.
    step->setCharacterKnows(2);
    step->setPreBlockId(77);
    step->setStepDesc("Deliver the crate.");
    step->setEndTurn(40);
    ASSERT_TRUE(step->init());
    EXPECT_EQ(step->getCharacterKnows(), 0);
    EXPECT_EQ(step->getPreBlockId(), 0);
    EXPECT_EQ(step->getStepDesc(), "");
    EXPECT_EQ(step->getEndTurn(), 0);
}

TEST_F(KVEGameMissionModelTest, SegmentAndItemKeepTheirColumns)
{
    KVEGameMissionSegmentModel* segment = KVEGameMissionSegmentModel::create();
    segment->setCounter(2);
    segment->setCounterMax(5);
    segment->setSegmentTitle("Escort");
    EXPECT_EQ(segment->getCounter(), 2);
    EXPECT_EQ(segment->getCounterMax(), 5);
    // Not set above, so it shows that setting the neighbouring columns leaves it at 0.
    EXPECT_EQ(segment->getSegmentTypeId(), 0);
    EXPECT_EQ(segment->getSegmentTitle(), "Escort");

    KVEGameMissionItemModel* item = KVEGameMissionItemModel::create();
    item->setItemType(3);
    item->setLegal(0);
    item->setPermit(4);
    item->setAgainstFactionId(6);
    item->setItemName("Sealed crate");
    EXPECT_EQ(item->getItemType(), 3);
    EXPECT_EQ(item->getPermit(), 4);
    EXPECT_EQ(item->getFactionId(), 0);
    EXPECT_EQ(item->getAgainstFactionId(), 6);
    EXPECT_EQ(item->getItemName(), "Sealed crate");
    EXPECT_EQ(item->getItemDesc(), "");
}

}  // namespace
