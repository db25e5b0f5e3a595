// Start values and own members of the crew and equipment row models.
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVETraitModel.h"
#include "models/crew/KVEWeaponModel.h"

namespace {

// Each test runs inside its own autorelease pool. Rows made with create() belong to that pool, so
// the tests keep plain pointers and release nothing; the pop in TearDown does it after the test
// body ends.
class KVECrewRowModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVECrewRowModelTest, FreshRowsStartEmptyExceptTheirOwnMembers)
{
    // The id starts at 0 but the character id at -1, so a fresh job row does not name character 0.
    KVEJobModel* job = KVEJobModel::create();
    EXPECT_EQ(job->getId(), 0);
    EXPECT_EQ(job->getGameCharacterId(), -1);
    EXPECT_EQ(job->getJobExtra(), 0);

    KVECharacterTypeModel* type = KVECharacterTypeModel::create();
    EXPECT_DOUBLE_EQ(type->getHPFactor(), 0.0);
    EXPECT_EQ(type->getName(), "");

    KVETraitModel* trait = KVETraitModel::create();
    EXPECT_EQ(trait->getExtra1(), 0);
    EXPECT_EQ(trait->getExtra12(), 0);

    KVEEffectModel* effect = KVEEffectModel::create();
    EXPECT_FALSE(effect->getHasAutoBlock());
    EXPECT_FALSE(effect->getHasStealthMode());
    EXPECT_FALSE(effect->getHasCounterAttack());
    EXPECT_EQ(effect->getActiveTurns(), 0);

    // Equipment rows start with an owned count of 1, unlike the counters above, so a row counts as
    // one item without a call to a setter.
    KVEWeaponModel* weapon = KVEWeaponModel::create();
    KVEArmorModel* armor = KVEArmorModel::create();
    KVEGearModel* gear = KVEGearModel::create();
    EXPECT_EQ(weapon->getOwnedCount(), 1);
    EXPECT_EQ(armor->getOwnedCount(), 1);
    EXPECT_EQ(gear->getOwnedCount(), 1);
    EXPECT_FALSE(weapon->getForSale() || armor->getForSale() || gear->getForSale());
    EXPECT_FALSE(weapon->getDisabled() || armor->getDisabled() || gear->getDisabled());
}

// Skill numbers put pilot and ship operations before gunnery, unlike the columns.
TEST_F(KVECrewRowModelTest, SkillNumbersFollowTheSkillList)
{
    // Each setter gets the number its skill should answer to, so getSkill(n) must return n. If two
    // skills were swapped in the lookup, both numbers would fail.
    KVEJobModel* job = KVEJobModel::create();
    job->setSkLightFirearms(1);
    job->setSkHeavyFirearms(2);
    job->setSkMelee(3);
    job->setSkEvasion(4);
    job->setSkTactics(5);
    job->setSkStealth(6);
    job->setSkPilot(7);
    job->setSkShipOps(8);
    job->setSkGunnery(9);
    job->setSkRepair(10);
    job->setSkElectronics(11);
    job->setSkNavigation(12);
    job->setSkDoctor(13);
    job->setSkCommand(14);
    job->setSkNegotiate(15);
    job->setSkIntimidate(16);
    job->setSkExplorer(17);
    for (int skill = 1; skill <= 17; ++skill) {
        EXPECT_EQ(job->getSkill(skill), skill);
    }
    // Numbers outside 1 to 17 read as 0, on both sides of the range and far beyond it, so a caller
    // may pass a skill number that names no skill.
    for (int skill : {0, -1, 18, 1000}) {
        EXPECT_EQ(job->getSkill(skill), 0) << skill;
    }
}

// Retain counts show who holds a weapon. A new weapon has a count of 1, which the fixture's pool
// gives up later; each reference the talent holds adds one.
TEST_F(KVECrewRowModelTest, TalentRetainsItsCombatWeaponUntilReplaced)
{
    KVEWeaponModel* first = KVEWeaponModel::create();
    KVEWeaponModel* second = KVEWeaponModel::create();
    ASSERT_EQ(first->retainCount(), 1u);
    // The talent is created in an inner pool while the weapons belong to the outer one. Popping
    // the inner pool therefore destroys the talent alone, and the weapons are still alive for the
    // last two counts.
    sg::SGPoolManager::sharedPoolManager()->push();
    KVETalentModel* talent = KVETalentModel::create();
    talent->setCombatWeapon(first);
    EXPECT_EQ(first->retainCount(), 2u);
    talent->setCombatWeapon(first);
    EXPECT_EQ(first->retainCount(), 2u) << "the same weapon again changes nothing";
    talent->setCombatWeapon(second);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 2u);
    // The combat object is a second reference beside the combat weapon. Setting it raises the
    // count of first from 1 back to 2 and leaves second in place as the weapon.
    talent->setCombatObject(first);
    EXPECT_EQ(first->retainCount(), 2u);
    EXPECT_EQ(talent->getCombatWeapon(), second);
    sg::SGPoolManager::sharedPoolManager()->pop();  // the talent goes, releasing both
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 1u);
}

}  // namespace
