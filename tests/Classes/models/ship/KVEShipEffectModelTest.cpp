#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVEShipEffectModel.h"

namespace {

class KVEShipEffectModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEShipEffectModelTest, DisplayNameMarksCrewAndShipEffects)
{
    const struct {
        int type;
        const char* name;
    } cases[] = {{1, "Rally (Crew)"}, {2, "Rally (Ship)"}, {0, "Rally"}, {3, "Rally"}, {-1, "Rally"}};
    for (const auto& c : cases) {
        KVEShipEffectModel* effect = KVEShipEffectModel::create();
        effect->setEffectName("Rally");
        effect->setEffectType(c.type);
        EXPECT_EQ(effect->getDisplayName(), c.name) << c.type;
    }
}

TEST_F(KVEShipEffectModelTest, CraftLaunchIsBlockedByTheTensOfTheTargetRule)
{
    const struct {
        int rule;
        bool blocks;
    } cases[] = {{0, false}, {9, false}, {10, true}, {99, true}, {100, false}, {110, true}, {-1, false}};
    for (const auto& c : cases) {
        KVEShipEffectModel* effect = KVEShipEffectModel::create();
        effect->setTargetRule(c.rule);
        EXPECT_EQ(effect->blocksCraftLaunch(), c.blocks) << c.rule;
    }
}

TEST_F(KVEShipEffectModelTest, StartsWithNoTurnsLeft)
{
    KVEShipEffectModel* effect = KVEShipEffectModel::create();
    EXPECT_EQ(effect->getActiveTurns(), 0);
    EXPECT_EQ(effect->getId(), 0);
    EXPECT_EQ(effect->getEffectName(), "");
}

}  // namespace
