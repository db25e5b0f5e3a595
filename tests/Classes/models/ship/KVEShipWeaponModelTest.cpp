/*
 * Pins the texts and the effect ids that a ship weapon model derives from its own numbers. Every
 * case sets a few fields on a new model and compares the complete result, so a changed word, sign
 * or space fails here. The cases lean on the edges: ranges at both ends of the scale and attack
 * types outside the known ones.
 */
#include <gtest/gtest.h>

#include <array>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVEShipWeaponModel.h"

namespace {

class KVEShipWeaponModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEShipWeaponModelTest, RangeTextKeepsTheBandsWithinOneToFive)
{
    // The band is one step either side of the range, cut to 1 and 5: range 3 gives 2 - 4, while
    // range 1 would start at 0 and gives 1 - 2.
    const struct {
        int range;
        const char* text;
    } cases[] = {{1, "+2 Attack at Range: 1 - 2 (Best: 1)"},
                 {3, "+2 Attack at Range: 2 - 4 (Best: 3)"},
                 {5, "+2 Attack at Range: 4 - 5 (Best: 5)"}};
    for (const auto& c : cases) {
        KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
        weapon->setAccuracy(2);
        weapon->setRange(c.range);
        EXPECT_EQ(weapon->getRangeText(), c.text);
    }
}

TEST_F(KVEShipWeaponModelTest, DamageTextAddsVoidBeforeRadiation)
{
    KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
    // The upper bound is damage plus dice: 4 + 2 gives "4 to 6".
    weapon->setDamage(4);
    weapon->setDamageDice(2);
    weapon->setCritChance(5);
    weapon->setEffectChance(10);
    weapon->setAp(3);
    EXPECT_EQ(weapon->getDamageText(), "Damage 4 to 6, 5% Critical, 10% Cripple");
    EXPECT_EQ(weapon->getFireCostText(), "3 RP to Fire");
    weapon->setRadDamage(4);
    weapon->setVoidDamage(5);
    EXPECT_EQ(weapon->getDamageText(), "Damage 4 to 6 +5 Void Dmg +4 Radiation Dmg, 5% Critical, 10% Cripple");
}

TEST_F(KVEShipWeaponModelTest, CripplingEffectsFollowTheAttackType)
{
    // Types 1 to 7 have effects; 0, 8 and -1 fall outside and must give three zeros.
    const struct {
        int attackType;
        std::array<int, 3> effects;
    } cases[] = {{1, {24, 131, 16}}, {2, {23, 129, 18}}, {3, {17, 132, 26}}, {4, {17, 130, 27}},
                 {5, {23, 24, 25}},  {6, {17, 24, 18}},  {7, {17, 132, 27}}, {0, {0, 0, 0}},
                 {8, {0, 0, 0}},     {-1, {0, 0, 0}}};
    for (const auto& c : cases) {
        KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
        weapon->setAttackType(c.attackType);
        EXPECT_EQ(weapon->getCripplingEffects(), c.effects) << c.attackType;
    }
}

}  // namespace
