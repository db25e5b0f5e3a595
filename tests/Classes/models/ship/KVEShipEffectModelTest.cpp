/*
 * Checks how a ship effect describes itself and how effects combine. The name and description are
 * built from the stored fields on request, while adding an effect changes the receiving object in
 * place and keeps its bonuses within limits. The target rule is one number whose decimal digits
 * act as separate switches, which ties together the launch check, the adding and the description.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    // Only kinds 1 and 2 get a suffix; the other kinds tried here, including -1, show the bare
    // name.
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
    // A tens digit other than zero blocks the launch, so 10, 99 and 110 do while 9 and 100 do not.
    // A plain comparison with 10 would get 100 wrong.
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

// Both objects carry equal cloak, jump and safety values so that their sums pass the limits: 20 +
// 20 stops at 25, -40 - 40 at -50, and 4 + 4 at 6. Boarding and explorer are simply added. Target
// rules 1 and 10 add up to 11, which keeps both switches on.
TEST_F(KVEShipEffectModelTest, AddingEffectsSumsTheBonusesWithinTheirLimits)
{
    KVEShipEffectModel* sum = KVEShipEffectModel::create();
    sum->setId(7);
    sum->setEffectType(2);
    sum->setEffectName("Base");
    sum->setActiveTurns(3);
    sum->setCloakBonus(20);
    sum->setJumpTime(-40);
    sum->setEngineSafety(4);
    sum->setBoardingBonus(1);
    sum->setExplorer(2);
    sum->setTargetRule(1);
    KVEShipEffectModel* other = KVEShipEffectModel::create();
    other->setId(9);
    other->setEffectType(1);
    other->setEffectName("Other");
    other->setActiveTurns(8);
    other->setCloakBonus(20);
    other->setJumpTime(-40);
    other->setEngineSafety(4);
    other->setBoardingBonus(-3);
    other->setExplorer(5);
    other->setTargetRule(10);

    EXPECT_EQ(sum->addEffect(other), sum);
    EXPECT_EQ(sum->getCloakBonus(), 25);
    EXPECT_EQ(sum->getJumpTime(), -50);
    EXPECT_EQ(sum->getEngineSafety(), 6);
    EXPECT_EQ(sum->getBoardingBonus(), -2);
    EXPECT_EQ(sum->getExplorer(), 7);
    EXPECT_EQ(sum->getTargetRule(), 11);
    // What the object is stays its own.
    EXPECT_EQ(sum->getId(), 7);
    EXPECT_EQ(sum->getEffectType(), 2);
    EXPECT_EQ(sum->getEffectName(), "Base");
    EXPECT_EQ(sum->getActiveTurns(), 3);

    // The sum still holds -50 from the first call, so adding 200 makes 150 and stops at the upper
    // limit of 50. A null effect is accepted, and the same object comes back so that calls can be
    // chained.
    other->setJumpTime(200);
    EXPECT_EQ(sum->addEffect(other)->getJumpTime(), 50);
    EXPECT_EQ(sum->addEffect(nullptr), sum);
}

// An effect with id -1 has no text even when a bonus is set, whereas a new one with id 0 is
// described normally. The turn count goes on the end without a check for earlier text, which is
// why the turns only row begins with a space.
TEST_F(KVEShipEffectModelTest, DescriptionNamesEachBonusInOrder)
{
    const struct {
        const char* name;
        std::function<void(KVEShipEffectModel*)> set;
        const char* text;
    } cases[] = {
        {"nothing", [](KVEShipEffectModel*) {}, ""},
        {"no row", [](KVEShipEffectModel* e) { e->setId(-1); e->setReactorBonus(3); }, ""},
        {"all three rules", [](KVEShipEffectModel* e) { e->setTargetRule(111); },
         "Protection from Damage to Engine component, Inability to Launch Craft, GAT Defenses can shoot down 1 "
         "Missile or Torpedo"},
        {"launch rule", [](KVEShipEffectModel* e) { e->setTargetRule(10); }, "Inability to Launch Craft"},
        {"engine rule", [](KVEShipEffectModel* e) { e->setTargetRule(1); },
         "Protection from Damage to Engine component"},
        {"signed pairs",
         [](KVEShipEffectModel* e) {
             // Values keep their sign in the text, and the percent sign depends on the bonus, not
             // on its size: reactor points and initiative are plain numbers, accuracy and armor
             // percentages.
             e->setReactorBonus(2);
             e->setInitBonus(-1);
             e->setRangedAttackBonus(10);
             e->setArmorBonus(-5);
         },
         "+2 Reactor Pts, -1 Initiative, +10% Accuracy, -5% Armor"},
        {"jump time and cloak",
         [](KVEShipEffectModel* e) {
             // Here the sign moves into the wording: jump time -20 reads as reduced by 20%, and
             // cloak -10 as encounters increased by +10%. A crit bonus of -15 likewise becomes
             // +15% vulnerability.
             e->setJumpTime(-20);
             e->setCloakBonus(-10);
         },
         "Reduces Hyperwarp Jump time by 20%, Increases Ship Encounters by +10% (25% max)"},
        {"crit vulnerability", [](KVEShipEffectModel* e) { e->setCritBonus(-15); }, "+15% Crit Vulnerability"},
        {"craft wording of kind 4",
         [](KVEShipEffectModel* e) {
             e->setEffectType(4);
             e->setCraftAttackBonus(5);
             e->setCraftDefenseBonus(-5);
         },
         "+5% to Hit Craft, -5% to Dodge Craft Attacks"},
        {"crew and morale protection",
         [](KVEShipEffectModel* e) {
             // Negative damage per turn means protection. Equal crew and morale values share one
             // phrase, and the component's +5 is not mentioned in it.
             e->setDotComponent(5);
             e->setDotMorale(-20);
             e->setDotCrew(-20);
         },
         "20% Protection against Crew and Morale Dmg/Turn"},
        {"full protection",
         [](KVEShipEffectModel* e) {
             // With all three negative there is a single phrase carrying one figure, here 30, even
             // though morale is at 20 and crew at 10.
             e->setDotComponent(-30);
             e->setDotMorale(-20);
             e->setDotCrew(-10);
         },
         "30% Protection against Crew, Morale and Component Dmg/Turn"},
        {"self-inflicted", [](KVEShipEffectModel* e) { e->setEffectType(5); e->setDotCrew(3); },
         "Self-inflicts +3 Crew Dmg/Turn"},
        {"damage over time", [](KVEShipEffectModel* e) { e->setDotComponent(2); e->setDotCrew(-4); },
         "+2 Component Dmg/Turn, 4% Protection against Crew Dmg"},
        {"turns only", [](KVEShipEffectModel* e) { e->setActiveTurns(2); }, " for 2 Turns"},
        {"bonus for one turn", [](KVEShipEffectModel* e) { e->setEscapeBonus(1); e->setActiveTurns(1); },
         "+1 Escape for 1 Turn"},
    };
    for (const auto& c : cases) {
        KVEShipEffectModel* effect = KVEShipEffectModel::create();
        c.set(effect);
        EXPECT_EQ(effect->getDescription(), c.text) << c.name;
    }
}

}  // namespace
