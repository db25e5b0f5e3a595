/*
 * Checks how a component model answers a skill number with one of its own skill fields, and what a
 * new component holds before anything is set.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVEShipComponentModel.h"

namespace {

class KVEShipComponentModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEShipComponentModelTest, SkillBonusFollowsTheShipSkills)
{
    // Each skill gets a different value, so a swapped mapping shows up as a wrong number. Skill
    // numbers 7, 8, 9, 11 and 12 have a bonus; 10 lies between them but gives 0, as do 1, 13 and
    // -1. The explorer value 6 is not returned for any number tried here.
    KVEShipComponentModel* summary = KVEShipComponentModel::create();
    summary->setSkPilot(1);
    summary->setSkShipOps(2);
    summary->setSkGunnery(3);
    summary->setSkElectronics(4);
    summary->setSkNavigation(5);
    summary->setSkExplorer(6);
    const struct {
        int skill;
        int bonus;
    } cases[] = {{7, 1}, {8, 2}, {9, 3}, {11, 4}, {12, 5}, {10, 0}, {1, 0}, {13, 0}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(summary->getSkillBonus(c.skill), c.bonus) << c.skill;
    }
}

TEST_F(KVEShipComponentModelTest, StartsAtZeroAndEmpty)
{
    KVEShipComponentModel* component = KVEShipComponentModel::create();
    EXPECT_EQ(component->getId(), 0);
    EXPECT_EQ(component->getComponentName(), "");
    EXPECT_EQ(component->getComponentLevel(), 0);
    EXPECT_EQ(component->getUnlockId(), 0);
}

}  // namespace
