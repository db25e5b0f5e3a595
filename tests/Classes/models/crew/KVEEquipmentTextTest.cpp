// Texts and sums of the personal equipment and effect rows.
#include <gtest/gtest.h>

#include <string>

#include "base/SGAutoreleasePool.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterEffectModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEWeaponModel.h"

namespace {

// The pool pushed here owns the rows that the helpers and tests create, so a test can make a new
// row for each case in a loop without releasing it.
class KVEEquipmentTextTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // Builds an armor row with an id of 1, because the texts depend on the id: a row whose id is
    // -1 counts as missing and describes nothing but its name.
    static KVEArmorModel* armor(int protection, int absorption, int hardness, int dodge)
    {
        KVEArmorModel* a = KVEArmorModel::create();
        a->setId(1);
        a->setArmorName("Vest");
        a->setProtection(protection);
        a->setAbsorption(absorption);
        a->setHardness(hardness);
        a->setDodge(dodge);
        return a;
    }

    // Only the id and type are set. The other columns keep their start values until a test sets
    // the ones its text is built from.
    static KVEWeaponModel* weapon(int type)
    {
        KVEWeaponModel* w = KVEWeaponModel::create();
        w->setId(1);
        w->setWeaponType(type);
        return w;
    }
};

// Protection feeds the ballistic text and absorption the melee one. Each range runs from half the
// value, rounded down, to the whole value: 25 gives 12-25 and 7 gives 3-7. A dodge below 0 is
// shown without its sign as stealth dodge that requires a skill, so -5 reads +5, while 0 and above
// is plain dodge.
TEST_F(KVEEquipmentTextTest, ArmorTexts)
{
    KVEArmorModel* vest = armor(25, 7, 10, -5);
    EXPECT_EQ(vest->getItemName(), "Vest");
    EXPECT_EQ(vest->getDeflectionText(), "10% Deflection");
    EXPECT_EQ(vest->getDodgeText(), "+5 Stealth Dodge\n (reqs Skill)");
    EXPECT_EQ(vest->getBallisticSoakText(), "Soaks 12-25% Ballistic Dmg");
    EXPECT_EQ(vest->getMeleeSoakText(), "Soaks 3-7% Melee Dmg");
    EXPECT_EQ(armor(0, 0, 0, 0)->getDodgeText(), "+0 Dodge");
    EXPECT_EQ(armor(0, 0, 0, 3)->getDodgeText(), "+3 Dodge");
}

TEST_F(KVEEquipmentTextTest, MissingRowsHaveNoTextsButTheirName)
{
    KVEArmorModel* a = armor(25, 7, 10, -5);
    // The columns were filled in before the id became -1, so it is the id, not a lack of values,
    // that suppresses the texts. The name does not depend on it.
    a->setId(-1);
    EXPECT_EQ(a->getItemName(), "Vest");
    for (const std::string& text : {a->getDeflectionText(), a->getDodgeText(), a->getBallisticSoakText(),
                                    a->getMeleeSoakText()}) {
        EXPECT_EQ(text, "");
    }
    KVEWeaponModel* w = weapon(3);
    w->setAccuracy(4);
    w->setId(-1);
    for (const std::string& text : {w->getSummaryText(), w->getUseText(), w->getDamageText(), w->getPiercingText(),
                                    w->getParryText(), w->getAccuracyText()}) {
        EXPECT_EQ(text, "");
    }
}

// The weapon type decides the skill, the attribute, whether the weapon is ranged and which slot
// takes it. In the texts, attribute 1 is Strength and 2 is Quickness. Mass matters in the two rows
// of type 1: with mass 0 accuracy comes from Strength, with mass 3 from Quickness. Type 6 is the
// one listed type that goes in slot 2 instead of slot 1.
TEST_F(KVEEquipmentTextTest, WeaponKindsDecideSkillAttributeRangeAndSlot)
{
    struct Case {
        int type;
        int mass;
        const char* useText;
        int attribute;
        bool ranged;
        bool slot1;
        bool slot2;
    };
    const Case cases[] = {
        {1, 0, "Uses 2 Initiative; Accuracy from Strength and Blade Skill", 1, false, true, false},
        {1, 3, "Uses 2 Initiative; Accuracy from Quickness and Blade Skill", 2, false, true, false},
        {2, 0, "Uses 2 Initiative; Accuracy from Strength and Rifle Skill", 1, true, true, false},
        {3, 0, "Uses 2 Initiative; Accuracy from Quickness and Pistol Skill", 2, true, true, false},
        {4, 0, "Uses 2 Initiative; Accuracy from Quickness and Rifle Skill", 2, true, true, false},
        {5, 0, "Uses 2 Initiative; Accuracy from Strength and Rifle Skill", 1, true, true, false},
        {6, 0, "Uses 2 Initiative; Accuracy from Quickness and Blade Skill", 2, false, false, true},
        {9, 0, "Uses 2 Initiative; Accuracy from Quickness and Pistol Skill", 2, true, true, false},
    };
    for (const Case& c : cases) {
        // Type and mass are packed into one number so that the two rows of type 1 can be told
        // apart in a failure: they show as 10 and 13.
        SCOPED_TRACE(c.type * 10 + c.mass);
        KVEWeaponModel* w = weapon(c.type);
        w->setMass(c.mass);
        w->setInitScore(2);
        EXPECT_EQ(w->getUseText(), c.useText);
        EXPECT_EQ(w->getAccuracyAttribute(), c.attribute);
        EXPECT_EQ(w->isRanged(), c.ranged);
        EXPECT_EQ(w->fitsWeaponSlot(1), c.slot1);
        EXPECT_EQ(w->fitsWeaponSlot(2), c.slot2);
        // Slots are numbered 1 and 2. A number on either side of them fits no weapon type listed
        // here, even one that fits a real slot.
        EXPECT_FALSE(w->fitsWeaponSlot(0));
        EXPECT_FALSE(w->fitsWeaponSlot(3));
        EXPECT_EQ(w->isPistol(), c.type == 3);
    }
}

// Damage is a fixed part plus one die roll: 4 with a die of 3 gives 4 + 1 to 4 + 3, hence 5-7.
TEST_F(KVEEquipmentTextTest, WeaponNumbersTexts)
{
    KVEWeaponModel* w = weapon(2);
    w->setDamage(4);
    w->setDamageDice(3);
    w->setPenetration(15);
    w->setParry(2);
    w->setAccuracy(-1);
    EXPECT_EQ(w->getDamageText(), "5-7 Damage");
    EXPECT_EQ(w->getPiercingText(), "15% Piercing");
    EXPECT_EQ(w->getParryText(), "+2 Parry");
    EXPECT_EQ(w->getAccuracyText(), "+-1 Accuracy");
}

// Parts whose value is 0 are left out, and the comma goes between parts instead of after each one,
// so a single part stands without any comma.
TEST_F(KVEEquipmentTextTest, WeaponSummaryJoinsItsPartsWithoutATrailingComma)
{
    struct Case {
        int type;
        int accuracy;
        int parry;
        int autoBlock;
        const char* summary;
    };
    const Case cases[] = {
        {2, 0, 0, 0, ""},
        {2, 0, 0, 25, "+25% Auto-Block"},
        {2, 3, 0, 0, "+3 Accuracy at up to 6 Range"},
        {1, 3, 0, 0, "+3 Accuracy"},
        {2, -2, -1, 10, "+-2 Accuracy, +-1 Parry, +10% Auto-Block"},
        {6, 1, 2, 0, "+1 Accuracy, +2 Parry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        KVEWeaponModel* w = weapon(c.type);
        // The range is 6 in every case, yet only the type 2 row with accuracy +3 mentions it. The
        // type 1 row with the same accuracy leaves it out, and with accuracy 0 the range goes
        // together with the accuracy part.
        w->setRange(6);
        w->setAccuracy(c.accuracy);
        w->setParry(c.parry);
        w->setAutoBlock(c.autoBlock);
        EXPECT_EQ(w->getSummaryText(), c.summary);
    }
}

TEST_F(KVEEquipmentTextTest, GearTypeNames)
{
    // Types 1 to 3 have names of their own. The values just outside, 0 and 4, fall back to the
    // plain word Gear.
    const char* names[] = {"Gear", "Offensive Mod", "Defensive Mod", "Personal Enhancer", "Gear"};
    for (int type = 0; type <= 4; ++type) {
        KVEGearModel* g = KVEGearModel::create();
        g->setGearType(type);
        EXPECT_EQ(g->getGearTypeName(), names[type]);
    }
}

TEST_F(KVEEquipmentTextTest, CharacterEffectRowStartsAtZero)
{
    KVECharacterEffectModel* row = KVECharacterEffectModel::create();
    EXPECT_EQ(row->getId(), 0);
    // The character id starts at 0 here, whereas a fresh KVEJobModel starts it at -1.
    EXPECT_EQ(row->getGameCharacterId(), 0);
    EXPECT_EQ(row->getEffectType(), 0);
    EXPECT_EQ(row->getActiveTurns(), 0);
    EXPECT_EQ(row->getExt3(), 0);
}

// Effects

KVEEffectModel* effect()
{
    // The id must be neither -1, which marks a missing row, nor 189, which swaps the whole
    // description for a fixed sentence. With 7 the text is built from the columns.
    KVEEffectModel* e = KVEEffectModel::create();
    e->setId(7);
    return e;
}

// Each case changes a few columns of a new row and compares the whole text, so a part that should
// not appear fails the case just as a missing one does.
TEST_F(KVEEquipmentTextTest, EffectDescriptionParts)
{
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to plain function pointers and
        // each case can carry its own setup.
        void (*set)(KVEEffectModel*);
        const char* text;
    };
    // Melee and ranged columns merge into one "All" part when they are equal, as 5 and 5 do, and
    // are listed separately otherwise. The stealth column also works as a code that selects an
    // ability, with the effect type giving the chance to break: 150 with type 10 ends in a 10%
    // chance, 1500 with type 25 prints 25, and 1000 with type 3 mentions no break.
    const Case cases[] = {
        {"nothing", [](KVEEffectModel*) {}, ""},
        {"equal accuracy", [](KVEEffectModel* e) { e->setAttackBonus(5); e->setRangedAttackBonus(5); },
         "+5% All Accuracy"},
        {"melee accuracy only", [](KVEEffectModel* e) { e->setAttackBonus(5); }, "+5% Melee Accuracy"},
        {"split accuracy", [](KVEEffectModel* e) { e->setAttackBonus(-5); e->setRangedAttackBonus(3); },
         "-5% Melee Accuracy, +3% Ranged Accuracy"},
        {"pinned and stunned", [](KVEEffectModel* e) { e->setPinned(1); e->setStunned(30); },
         "Pins Target and causes 30% Stun"},
        {"stunned", [](KVEEffectModel* e) { e->setStunned(30); }, "Causes 30% Stun"},
        {"resists pinning", [](KVEEffectModel* e) { e->setPinned(-1); }, "Resists Pinned and Forced Movement"},
        {"attributes in their order",
         [](KVEEffectModel* e) {
             // Strength is set first but printed third, after Quickness and Fortitude: the text
             // has its own fixed order, whatever the order of the setter calls.
             e->setAttStrength(1);
             e->setAttQuickness(2);
             e->setAttFortitude(-3);
             e->setInitBonus(4);
         },
         "+2 Quickness, -3 Fortitude, +1 Strength, +4 Initiative"},
        {"equal damage", [](KVEEffectModel* e) { e->setDamageBonus(10); e->setDamageMelee(10); }, "+10% All Damage"},
        {"split damage", [](KVEEffectModel* e) { e->setDamageBonus(10); e->setDamageMelee(-2); },
         "+10% Ranged Damage, -2% Melee Damage"},
        {"added damage only above 0",
         [](KVEEffectModel* e) {
             e->setFire(2);
             e->setPlasma(-1);
             e->setRad(3);
             e->setPoison(4);
             e->setBleed(5);
         },
         "+2 Fire Damage, +3 Radiation Damage, +4 Bio-Poison Damage, +5 Bleeding"},
        {"critical words differ by sign", [](KVEEffectModel* e) { e->setCritBonus(-4); }, "-4% Critical Chance"},
        {"defences",
         [](KVEEffectModel* e) {
             e->setPenBonus(1);
             e->setHardBonus(2);
             e->setCritBonus(3);
             e->setDefensiveBonus(4);
             e->setDodgeBonus(5);
             e->setArmorBonus(-6);
         },
         "+1% Armor Piercing, +2% Deflection, +3% Critical, +4% Melee Defense, +5% Ranged Defense, -6% Armor"},
        {"resistances",
         [](KVEEffectModel* e) {
             // Plasma and radiation resistance share one part. With 3 and 9 set, that part shows
             // 3, the plasma value.
             e->setFireRes(-2);
             e->setPlasmaRes(3);
             e->setRadRes(9);
             e->setPoisonRes(-4);
             e->setBleedRes(5);
         },
         "+3 Energy (Plas/Rad) Resist, -4 Bio-Poison Resist, +5 Bleed Resist"},
        {"purge and morale", [](KVEEffectModel* e) { e->setPurgeChance(20); e->setMoraleCode(108); },
         "+20% To Resist Debuffs, 25% chance of not gaining XP"},
        {"counter-attack", [](KVEEffectModel* e) { e->setStealthBonus(1); },
         "Counter-attacks enemy attacker in front 2 rows, 50% chance to end after each counter"},
        {"stealth mode", [](KVEEffectModel* e) { e->setStealthBonus(10); },
         "Engages Stealth Mode, +(10% + Stealth) Critical"},
        {"death save with break chance", [](KVEEffectModel* e) { e->setStealthBonus(1500); e->setEffectType(25); },
         "Guaranteed to pass Death Save, 25 chance to break after each use"},
        {"death save", [](KVEEffectModel* e) { e->setStealthBonus(1000); e->setEffectType(3); },
         "Guaranteed to pass Death Save"},
        {"first-slot block with break chance", [](KVEEffectModel* e) { e->setStealthBonus(150); e->setEffectType(10); },
         "When in first slot Auto-blocks 50% of all attacks, 10% chance to break after each use"},
        {"craft", [](KVEEffectModel* e) {
             e->setCraftAttackBonus(5);
             e->setCraftDefenseBonus(-5);
             e->setMaintPointAvoid(50);
         },
         "+5% Craft Hit Chance, -5% Craft Evasion, +50% to Prevent Craft Maintenance Points"},
        {"one turn", [](KVEEffectModel* e) { e->setActiveTurns(1); e->setAttQuickness(2); }, "+2 Quickness for 1 Turn"},
        {"three turns", [](KVEEffectModel* e) { e->setActiveTurns(3); e->setAttQuickness(2); },
         "+2 Quickness for 3 Turns"},
        {"turns then craft", [](KVEEffectModel* e) {
             // The duration closes the list of personal effects, and the craft parts follow it. So
             // "for 2 Turns" comes after the fire damage and before the craft hit chance instead
             // of at the end of the text.
             e->setActiveTurns(2);
             e->setFire(1);
             e->setCraftAttackBonus(4);
         },
         "+1 Fire Damage for 2 Turns, +4% Craft Hit Chance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEEffectModel* e = effect();
        c.set(e);
        // False keeps the pin and stun lead-in, which several cases expect. The special rows test
        // below passes true to drop it.
        EXPECT_EQ(e->getDescription(false), c.text);
    }
}

// Two ids override the columns. Both rows set Quickness to 3, and neither text mentions it.
TEST_F(KVEEquipmentTextTest, EffectDescriptionSpecialRows)
{
    KVEEffectModel* missing = effect();
    missing->setAttQuickness(3);
    missing->setId(-1);
    EXPECT_EQ(missing->getDescription(false), "");

    KVEEffectModel* penalty = effect();
    penalty->setId(189);
    penalty->setAttQuickness(3);
    EXPECT_EQ(penalty->getDescription(false), "Suffer Initiative Penalty next Turn (due to -10 spend)");

    KVEEffectModel* stun = effect();
    stun->setPinned(1);
    stun->setStunned(30);
    stun->setAttWisdom(1);
    EXPECT_EQ(stun->getDescription(true), "+1 Wisdom") << "the pin and stun lead-in is left out";
}

// The stealth column holds ability codes, and adding codes destroys them: 99 + 7 = 106 no longer
// says auto-block. So addEffect raises a flag from each added row's own value before that value
// disappears in the sum, and the sum's description relies on the flag.
TEST_F(KVEEquipmentTextTest, AddEffectSumsColumnsAndRemembersSpecialAbilities)
{
    KVEEffectModel* sum = KVEEffectModel::create();
    KVEEffectModel* block = effect();
    block->setStealthBonus(99);
    block->setAttackBonus(5);
    block->setCraftDefenseBonus(2);
    block->setMoraleCode(108);
    block->setActiveTurns(4);
    EXPECT_EQ(sum->addEffect(block), sum);
    EXPECT_TRUE(sum->getHasAutoBlock());

    KVEEffectModel* other = effect();
    other->setStealthBonus(7);
    other->setAttackBonus(-2);
    other->setCraftDefenseBonus(3);
    other->setMoraleCode(31);
    other->setEffectType(4);
    sum->addEffect(other);

    // Most columns add up, sign included: 99 + 7 = 106, 5 - 2 = 3 and 2 + 3 = 5. The morale code
    // is not summed, since 108 + 31 would be a different code.
    EXPECT_EQ(sum->getStealthBonus(), 106);
    EXPECT_EQ(sum->getAttackBonus(), 3);
    EXPECT_EQ(sum->getCraftDefenseBonus(), 5);
    EXPECT_EQ(sum->getMoraleCode(), 108) << "the larger morale code stays";
    // Id, effect type and turns stay at the sum's own start values, although the added rows
    // carried id 7, 4 turns and effect type 4. A sum stands for no single row.
    EXPECT_EQ(sum->getId(), 0);
    EXPECT_EQ(sum->getEffectType(), 0);
    EXPECT_EQ(sum->getActiveTurns(), 0);
    EXPECT_FALSE(sum->getHasCounterAttack());
    EXPECT_FALSE(sum->getHasStealthMode());
    const std::string text = sum->getDescription(false);
    EXPECT_NE(text.find("Auto-Blocks 75% of all attacks"), std::string::npos) << text;

    KVEEffectModel* counter = effect();
    counter->setStealthBonus(1);
    KVEEffectModel* stealth = effect();
    stealth->setStealthBonus(10);
    // The same question is answered in two ways: a plain row looks at its stealth value, where 1
    // means counter-attack, and a sum looks at the flag collected by addEffect. At this point no
    // counter row has been added.
    EXPECT_FALSE(sum->isCounterEffect());
    EXPECT_TRUE(counter->isCounterEffect()) << "a plain row by its stealth value";
    EXPECT_FALSE(stealth->isCounterEffect());
    // The chained call works because addEffect returns the sum itself. The stealth column becomes
    // 106 + 1 + 10 = 117, so only the flags can still report the two abilities.
    sum->addEffect(counter)->addEffect(stealth);
    EXPECT_TRUE(sum->getHasCounterAttack());
    EXPECT_TRUE(sum->getHasStealthMode());
    EXPECT_TRUE(sum->isCounterEffect()) << "a sum by its flag";
}

TEST_F(KVEEquipmentTextTest, AddEffectSumsEverySummedColumn)
{
    KVEEffectModel* sum = KVEEffectModel::create();
    KVEEffectModel* one = KVEEffectModel::create();
// KVE_EFFECT_SUMMED_COLUMNS applies the macro it is given to each column in its list, so a column
// added there is tested without a change here. The trailing "..." takes the list's further
// arguments, which these two macros ignore.
#define SET_ONE(Name, member, ...) one->set##Name(1);
#define EXPECT_TWO(Name, member, ...) EXPECT_EQ(sum->get##Name(), 2) << #Name;
    KVE_EFFECT_SUMMED_COLUMNS(SET_ONE)
    sum->addEffect(one);
    // The second call tells adding from overwriting: 0 + 1 + 1 gives 2, while a column that was
    // merely copied would stay at 1.
    sum->addEffect(one);
    KVE_EFFECT_SUMMED_COLUMNS(EXPECT_TWO)
#undef EXPECT_TWO
#undef SET_ONE
    EXPECT_EQ(sum->getMoraleCode(), 0);
}

}  // namespace
