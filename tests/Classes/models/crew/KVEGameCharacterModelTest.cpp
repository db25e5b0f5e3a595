// The statistics a crew member works out from its columns, its job bonuses,
// its effect sum, its kind, its talents and its weapons.
#include <gtest/gtest.h>

#include <tuple>

#include <string>

#include "base/SGAutoreleasePool.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVETalentModel.h"
#include "rules/KVRules.h"

namespace {

// Fixture that surrounds each test with its own autorelease pool. The objects from create() are
// never released by hand here, so the pool has to be pushed before the first create() and popped
// after the last use of any pointer the test holds.
class KVEGameCharacterModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // The first pair sets the factor and floor for health, the second pair the same for spirit.
    // The factor is a percentage, so 100 leaves the attribute sum unscaled, and the floor is the
    // least value the maximum may take.
    static KVECharacterTypeModel* kind(double hp, double hpFloor, double mp, double mpFloor)
    {
        KVECharacterTypeModel* type = KVECharacterTypeModel::create();
        type->setHPFactor(hp);
        type->setHPFactor2(hpFloor);
        type->setMPFactor(mp);
        type->setMPFactor2(mpFloor);
        return type;
    }

    // The id is derived from the kind only to stay clear of -1, the id that marks an empty hand in
    // noWeapon().
    static KVEWeaponModel* weapon(int type)
    {
        KVEWeaponModel* w = KVEWeaponModel::create();
        w->setId(100 + type);
        w->setWeaponType(type);
        return w;
    }

    // An empty hand is a real weapon object with id -1, not a null pointer, so the model has to
    // test the id before it looks at the kind.
    static KVEWeaponModel* noWeapon()
    {
        KVEWeaponModel* w = KVEWeaponModel::create();
        w->setId(-1);
        return w;
    }

    // The action type decides whether the talent counts as a combat talent, and the last two
    // arguments bound the slots it can be used from, counted from 0. Both matter only to the
    // preferred position.
    static KVETalentModel* talent(int actionType, int talentType, int useMin, int useMax)
    {
        KVETalentModel* t = KVETalentModel::create();
        t->setActionType(actionType);
        t->setTalentType(talentType);
        t->setUseMinPos(useMin);
        t->setUseMaxPos(useMax);
        return t;
    }
};

// The trait list, the effect sum and the job skills exist from creation, which lets the other
// tests add to them directly. Talents, effects, weapons, kind and level info stay null until set.
// Slot and preferred position start at -1 because 0 is a valid slot.
TEST_F(KVEGameCharacterModelTest, FreshCharacterStartsAtItsStartValues)
{
    KVEGameCharacterModel* c = KVEGameCharacterModel::create();
    EXPECT_EQ(c->getId(), 0);
    EXPECT_EQ(c->getPayTurn(), 0);
    EXPECT_EQ(c->getIsStarred(), 0);
    EXPECT_EQ(c->getDisplayName(), "");
    EXPECT_EQ(c->getFacingDir(), 0);
    EXPECT_EQ(c->getPreferredPosition(), -1);
    EXPECT_EQ(c->getSlot(), -1);
    EXPECT_EQ(c->getCharacterPlayerId(), 0);
    EXPECT_EQ(c->getInitScore(), 0);
    EXPECT_FALSE(c->getInitiativeCapped());
    EXPECT_FALSE(c->getPayDue());
    EXPECT_FALSE(c->getExtraFlag1());
    ASSERT_NE(c->getTraits(), nullptr);
    EXPECT_EQ(c->getTraits()->count(), 0u);
    ASSERT_NE(c->getEffectTotal(), nullptr);
    EXPECT_EQ(c->getEffectTotal()->getAttStrength(), 0);
    ASSERT_NE(c->getJobSkills(), nullptr);
    EXPECT_EQ(c->getJobSkills()->getSkMelee(), 0);
    EXPECT_EQ(c->getTalents(), nullptr);
    EXPECT_EQ(c->getEffects(), nullptr);
    EXPECT_EQ(c->getWeapon1(), nullptr);
    EXPECT_EQ(c->getCharacterType(), nullptr);
    EXPECT_EQ(c->getLevelInfo(), nullptr);
    // The sex follows from the parity of the face id: even is male, odd is not.
    c->setFaceId(100);
    EXPECT_TRUE(c->isMale());
    c->setFaceId(101);
    EXPECT_FALSE(c->isMale());
}

// An effective attribute is the stored column, cut to 30, plus the effect sum. The cut comes
// first, so column 35 with bonus 3 gives 30 + 3 = 33, not 30. Fortitude alone is then raised to at
// least 2, after the bonus: 0 + 1 = 1 reads 2, while -5 + 8 = 3 stays 3.
TEST_F(KVEGameCharacterModelTest, EffectiveAttributesCapTheColumnAndAddTheEffectSum)
{
    struct Case {
        const char* name;
        int column;
        int bonus;
        int expected;
        // Kept apart from the common result because only Fortitude has a lower limit.
        int fortitude;
    };
    const Case cases[] = {
        {"column 35 reads 30", 35, 0, 30, 30},
        {"cap before the bonus", 35, 3, 33, 33},
        {"plain column", 12, 0, 12, 12},
        {"negative bonus", 12, -4, 8, 8},
        {"fortitude floor", 1, 0, 1, 2},
        {"fortitude floor after the bonus", 0, 1, 1, 2},
        {"fortitude at the floor", 5, -3, 2, 2},
        {"fortitude above the floor", -5, 8, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        KVEEffectModel* bonus = KVEEffectModel::create();
        bonus->setAttQuickness(c.bonus);
        bonus->setAttStrength(c.bonus);
        bonus->setAttFortitude(c.bonus);
        bonus->setAttWisdom(c.bonus);
        bonus->setAttCharisma(c.bonus);
        bonus->setAttResilience(c.bonus);
        // The bonus goes in through the character's own effect sum, which starts at zero, so the
        // sum equals this one effect.
        m->getEffectTotal()->addEffect(bonus);
        m->setAttQuickness(c.column);
        m->setAttStrength(c.column);
        m->setAttFortitude(c.column);
        m->setAttWisdom(c.column);
        m->setAttCharisma(c.column);
        m->setAttResilience(c.column);
        EXPECT_EQ(m->getAttQuickness(), c.expected);
        EXPECT_EQ(m->getAttStrength(), c.expected);
        EXPECT_EQ(m->getAttFortitude(), c.fortitude);
        EXPECT_EQ(m->getAttWisdom(), c.expected);
        EXPECT_EQ(m->getAttCharisma(), c.expected);
        EXPECT_EQ(m->getAttResilience(), c.expected);
        // The qualified call goes round the override to read the raw column. Capping must happen
        // on reading only; writing the capped value back would lose the 35 for good.
        EXPECT_EQ(m->KVEGameCharacterModelBase::getAttStrength(), c.column) << "the stored column is unchanged";
    }
}

// Each attribute holds 10 plus its number, so two swapped numbers would show up at once. The
// values lie between the Fortitude floor of 2 and the cap of 30, so neither limit disturbs the
// result.
TEST_F(KVEGameCharacterModelTest, AttributesByNumber)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setAttStrength(11);
    m->setAttQuickness(12);
    m->setAttFortitude(13);
    m->setAttWisdom(14);
    m->setAttCharisma(15);
    m->setAttResilience(16);
    for (int attribute = 1; attribute <= 6; ++attribute) {
        EXPECT_EQ(m->getAttribute(attribute), 10 + attribute);
    }
    // Numbers on either side of the range 1 to 6 read 0 instead of failing.
    EXPECT_EQ(m->getAttribute(0), 0);
    EXPECT_EQ(m->getAttribute(7), 0);
}

// The number and the key of a skill must lead to the same sum of own value and job bonus. With n
// and 100 n as the parts, skill 3 must read 303; a missing part gives 3 or 300, and a part taken
// from another skill gives a sum that is no longer 101 times the number.
TEST_F(KVEGameCharacterModelTest, EffectiveSkillsAddTheJobBonus)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    // Own skill n is n, the job bonus of skill n is 100 n.
    m->setSkLightFirearms(1);
    m->setSkHeavyFirearms(2);
    m->setSkMelee(3);
    m->setSkEvasion(4);
    m->setSkTactics(5);
    m->setSkStealth(6);
    m->setSkPilot(7);
    m->setSkShipOps(8);
    m->setSkGunnery(9);
    m->setSkRepair(10);
    m->setSkElectronics(11);
    m->setSkNavigation(12);
    m->setSkDoctor(13);
    m->setSkCommand(14);
    m->setSkNegotiate(15);
    m->setSkIntimidate(16);
    m->setSkExplorer(17);
    KVEJobModel* jobs = m->getJobSkills();
    jobs->setSkLightFirearms(100);
    jobs->setSkHeavyFirearms(200);
    jobs->setSkMelee(300);
    jobs->setSkEvasion(400);
    jobs->setSkTactics(500);
    jobs->setSkStealth(600);
    jobs->setSkPilot(700);
    jobs->setSkShipOps(800);
    jobs->setSkGunnery(900);
    jobs->setSkRepair(1000);
    jobs->setSkElectronics(1100);
    jobs->setSkNavigation(1200);
    jobs->setSkDoctor(1300);
    jobs->setSkCommand(1400);
    jobs->setSkNegotiate(1500);
    jobs->setSkIntimidate(1600);
    jobs->setSkExplorer(1700);
    // The order is the skill numbering itself: the key at index n - 1 belongs to skill n.
    const char* keys[] = {"SKILLS_LIGHT_FIREARMS", "SKILLS_HEAVY_FIREARMS", "SKILLS_MELEE",    "SKILLS_EVASION",
                          "SKILLS_TACTICS",        "SKILLS_STEALTH",        "SKILLS_PILOT",    "SKILLS_SHIPOPS",
                          "SKILLS_GUNNERY",        "SKILLS_REPAIR",         "SKILLS_ELECTRONICS", "SKILLS_NAVIGATION",
                          "SKILLS_DOCTOR",         "SKILLS_COMMAND",        "SKILLS_NEGOTIATE", "SKILLS_INTIMIDATE",
                          "SKILLS_EXPLORER"};
    for (int skill = 1; skill <= 17; ++skill) {
        SCOPED_TRACE(keys[skill - 1]);
        EXPECT_EQ(m->getSkill(skill), 101 * skill);
        EXPECT_EQ(m->getSkillByKey(keys[skill - 1]), 101 * skill);
    }
    for (int skill : {0, 18, -1}) {
        EXPECT_EQ(m->getSkill(skill), 0);
    }
    // Keys are matched whole and by exact case, so a trailing space or an extra underscore makes a
    // key unknown. Unknown keys read 0, as the empty one does.
    for (const char* key : {"", "SKILLS_RANGED", "skills_melee", "SKILLS_MELEE ", "SKILLS_SHIP_OPS"}) {
        EXPECT_EQ(m->getSkillByKey(key), 0) << key;
    }

    KVETalentModel* t = KVETalentModel::create();
    t->setSkillType("SKILLS_DOCTOR");
    // A talent names its skill by key, and the job bonus is included: 13 + 1300.
    EXPECT_EQ(m->getSkillForTalent(t), 1313);
}

// The grenade key has no column of its own: it takes the largest of heavy firearms, light firearms
// and melee. The bonus is added before the comparison, so melee at 4 + 2 = 6 overtakes light
// firearms at 5.
TEST_F(KVEGameCharacterModelTest, GrenadesUseTheBestWeaponSkill)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setSkHeavyFirearms(3);
    m->setSkLightFirearms(5);
    m->setSkMelee(4);
    EXPECT_EQ(m->getSkillByKey("SKILLS_GRENADES"), 5);
    m->getJobSkills()->setSkMelee(2);
    EXPECT_EQ(m->getSkillByKey("SKILLS_GRENADES"), 6) << "job bonuses count";
}

// The maximum is factor / 100 * (2 * doubled + 3.5 * weighted), raised to the floor if lower, with
// the fraction dropped. For 100, 12 and 14 that is 24 + 49 = 73. For 90, 10 and 10 it is 0.9 * 55
// = 49.5, which gives 49. A floor of 80.9 loses its fraction too and gives 80.
TEST_F(KVEGameCharacterModelTest, MaximumHealthAndSpiritInSinglePrecision)
{
    struct Case {
        const char* name;
        double factor;
        double floorValue;
        int doubled;   // Strength for health, Wisdom for spirit
        int weighted;  // Fortitude for health, Resilience for spirit
        int expected;
    };
    const Case cases[] = {
        {"worked example", 100.0, 10.0, 12, 14, 73},
        {"floor wins", 100.0, 80.9, 3, 4, 80},
        {"scaled down", 90.0, 8.0, 10, 10, 49},
        // In double precision these give 63 and 28.
        {"single precision rounds below", 42.0, 0.0, 26, 28, 62},
        {"single precision rounds above", 29.0, 0.0, 1, 28, 29},
        {"zero factor leaves the floor", 0.0, 6.5, 20, 20, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        // Health and spirit get the same factor and floor, and their attribute pairs the same
        // values, so one expected number checks both formulas.
        m->setCharacterType(kind(c.factor, c.floorValue, c.factor, c.floorValue));
        m->setAttStrength(c.doubled);
        m->setAttFortitude(c.weighted);
        m->setAttWisdom(c.doubled);
        m->setAttResilience(c.weighted);
        EXPECT_EQ(m->getMaxHealth(), c.expected);
        EXPECT_EQ(m->getMaxSpirit(), c.expected);
    }
}

// The formulas must read the capped, floored and boosted attributes, not the columns. Raw columns
// would give 80 + 0 = 80 health instead of 67, and leaving out the Wisdom effect would give 27
// spirit instead of 29.
TEST_F(KVEGameCharacterModelTest, MaximumsUseTheEffectiveAttributes)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setCharacterType(kind(100.0, 1.0, 50.0, 1.0));
    m->setAttStrength(40);   // counts 30
    m->setAttFortitude(0);   // counts 2
    m->setAttWisdom(10);
    m->setAttResilience(10);
    KVEEffectModel* bonus = KVEEffectModel::create();
    bonus->setAttWisdom(2);
    m->getEffectTotal()->addEffect(bonus);
    EXPECT_EQ(m->getMaxHealth(), 67);  // 60 + 7
    EXPECT_EQ(m->getMaxSpirit(), 29);  // 0.5 * (24 + 35) = 29.5
}

// Restoring adds the amount and cuts the result at the maximum: 60 + 10 = 70 passes, 70 + 10 is
// cut to 73. The spirit maximum is 10 + 17.5 = 27.5, cut to 27, so 20 + 100 ends there.
TEST_F(KVEGameCharacterModelTest, RestoringStopsAtTheMaximum)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setCharacterType(kind(100.0, 10.0, 100.0, 10.0));
    m->setAttStrength(12);
    m->setAttFortitude(14);  // max health 73
    m->setAttWisdom(5);
    m->setAttResilience(5);  // max spirit 27
    m->setHealth(60);
    m->restoreHealth(10);
    EXPECT_EQ(m->getHealth(), 70);
    m->restoreHealth(10);
    EXPECT_EQ(m->getHealth(), 73);
    m->setSpirit(20);
    m->restoreSpirit(100);
    EXPECT_EQ(m->getSpirit(), 27);
}

// A job matches if any of the job columns holds it, so asking for 0 is true as long as one column
// is empty.
TEST_F(KVEGameCharacterModelTest, JobsAndTraits)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setJobType(3);
    m->setJobType2(7);
    EXPECT_TRUE(m->hasJob(3));
    EXPECT_TRUE(m->hasJob(7));
    EXPECT_TRUE(m->hasJob(0)) << "no third job reads 0";
    EXPECT_FALSE(m->hasJob(5));

    EXPECT_FALSE(m->hasTrait(169));
    EXPECT_EQ(m->getTrait(169), nullptr);
    KVEGameCharacterTraitModel* first = KVEGameCharacterTraitModel::create();
    first->setTraitId(169);
    KVEGameCharacterTraitModel* second = KVEGameCharacterTraitModel::create();
    second->setTraitId(169);
    m->getTraits()->addObject(first);
    m->getTraits()->addObject(second);
    EXPECT_TRUE(m->hasTrait(169));
    // With the same trait id present twice, the lookup returns the first one added.
    EXPECT_EQ(m->getTrait(169), first);
    EXPECT_FALSE(m->hasTrait(12));
    // A null trait list has to read as having no traits.
    m->setTraits(nullptr);
    EXPECT_FALSE(m->hasTrait(169));
}

// The result is one of the slots 0 to 3, 0 being the very front. Weapons, jobs and talents each
// favour some slots, and ties are settled by the weapon: a lone blade of kind 1 answers 0, the
// lowest of its slots, and a lone rifle of kind 2 answers 3, the highest.
TEST_F(KVEGameCharacterModelTest, PreferredPosition)
{
    struct Case {
        const char* name;
        int weapon1;  // 0: none (no row)
        int weapon2;
        int jobType;
        int jobType2;
        bool talents;  // a back-row talent (positions 2-3) and one ignored
        int expected;
    };
    const Case cases[] = {
        {"rifle of kind 4 goes to the back", 4, 0, 0, 0, false, 3},
        {"blade goes to the front, ties to the lower slot", 1, 0, 0, 0, false, 0},
        {"rifle ties go to the higher slot", 2, 0, 0, 0, false, 3},
        {"pistol is a front weapon", 3, 0, 0, 0, false, 1},
        {"heavy rifle is a front weapon", 5, 0, 0, 0, false, 1},
        {"no weapon, no front job: the back", 0, 0, 2, 0, false, 3},
        {"no weapon, front job", 0, 0, 8, 0, false, 0},
        {"no weapon, primary front job 1012", 0, 0, 1012, 0, false, 0},
        {"no weapon, second job in front", 0, 0, 2, 39, false, 0},
        {"off-hand blade pulls forward", 2, 6, 0, 0, false, 2},
        {"talents count", 1, 0, 0, 0, true, 1},
        {"unknown weapon kind", 9, 0, 0, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        // Both hands are filled in every case, with the id -1 object standing for none.
        m->setWeapon1(c.weapon1 != 0 ? weapon(c.weapon1) : noWeapon());
        m->setWeapon2(c.weapon2 != 0 ? weapon(c.weapon2) : noWeapon());
        m->setJobType(c.jobType);
        m->setJobType2(c.jobType2);
        if (c.talents) {
            sg::SGArray* talents = sg::SGArray::create();
            talents->addObject(talent(-1, 40, 1, 2));
            talents->addObject(talent(27, 41, 1, 5));  // out of range ends are left out
            talents->addObject(talent(3, 42, 0, 0));    // not a combat talent
            talents->addObject(talent(-1, 295, 0, 0));  // a talent without position
            m->setTalents(talents);
        }
        // The call both returns the slot and stores it, so the getter read afterwards must agree.
        EXPECT_EQ(m->computePreferredPosition(), c.expected);
        EXPECT_EQ(m->getPreferredPosition(), c.expected);
    }
}

// The minimum is half the average of Wisdom and Quickness plus 1, in whole numbers and never below
// 1. For 10 and 11 the average is 10, so 10 / 2 + 1 = 6; for 4 and 4 it is 3. Strongly negative
// attributes are raised to 1.
TEST_F(KVEGameCharacterModelTest, InitiativeMinimum)
{
    struct Case {
        int wisdom;
        int quickness;
        int expected;
    };
    const Case cases[] = {{10, 11, 6}, {0, 0, 1}, {1, 2, 1}, {4, 4, 3}, {-10, -10, 1}, {30, 30, 16}};
    for (const Case& c : cases) {
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setAttWisdom(c.wisdom);
        m->setAttQuickness(c.quickness);
        EXPECT_EQ(m->getInitiativeMin(), c.expected) << c.wisdom << "/" << c.quickness;
    }
}

// A generator state whose next value satisfies the test.
template <class Test>
uint32_t stateWhere(Test test)
{
    // States are tried upwards from 1. Testing a state consumes its value, so the state is set
    // again before returning; the next draw made by the model is then the value that passed. The
    // condition must be one that some state can meet, or the search never ends.
    for (uint32_t state = 1;; ++state) {
        setRandomState(state);
        if (test(nextRandomValue())) {
            setRandomState(state);
            return state;
        }
    }
}

// A hit below 6, or one that brings health to 0, costs no spirit and returns 0. Health stops at 0:
// 40 - 50 leaves 0, not -10.
TEST_F(KVEGameCharacterModelTest, SmallHitsAndKnockoutsCostNoSpirit)
{
    struct Case {
        int health;
        int damage;
        int healthAfter;
    };
    const Case cases[] = {{40, 5, 35}, {6, 6, 0}, {40, 50, 0}, {10, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setHealth(c.health);
        m->setSpirit(60);
        // Any known state will do; if it is unchanged afterwards, no random value was used. An
        // extra draw would shift every later roll of the same sequence.
        setRandomState(77);
        EXPECT_EQ(m->takeDamage(c.damage), 0);
        EXPECT_EQ(m->getHealth(), c.healthAfter);
        EXPECT_EQ(m->getSpirit(), 60);
        EXPECT_EQ(getRandomState(), 77u) << "no draw";
    }
}

// A hit of 6 or more that leaves the character standing costs damage / divisor spirit, with the
// divisor drawn from 1 to 4. For 13 damage the losses are 13, 6, 4 and 3.
TEST_F(KVEGameCharacterModelTest, HeavyHitCostsSpiritOverADrawnDivisor)
{
    for (int divisor = 1; divisor <= 4; ++divisor) {
        SCOPED_TRACE(divisor);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setHealth(40);
        m->setSpirit(60);
        // The condition repeats the model's own mapping from draw to divisor, value % 4 + 1, so
        // each pass forces one chosen divisor.
        const uint32_t state = stateWhere([divisor](int value) { return value % 4 + 1 == divisor; });
        EXPECT_EQ(m->takeDamage(13), 13 / divisor);
        EXPECT_EQ(m->getHealth(), 27);
        EXPECT_EQ(m->getSpirit(), 60 - 13 / divisor);
        // The state has to be saved before the replay below overwrites it. Stepping once from the
        // starting state must then reach the same point, which shows the hit drew exactly one
        // value.
        const uint32_t after = getRandomState();
        setRandomState(state);
        nextRandomValue();
        EXPECT_EQ(after, getRandomState()) << "one step";
    }

    // The threshold itself costs spirit (one below it does not: see the
    // small hits); a blow of the threshold that knocks out costs none.
    for (const auto& [health, lost, spiritAfter] : {std::tuple{40, 6, 54}, std::tuple{6, 0, 60}}) {
        SCOPED_TRACE(health);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setHealth(health);
        m->setSpirit(60);
        // A remainder of 0 gives divisor 1, so the whole 6 points would be lost if the hit cost
        // spirit at all.
        stateWhere([](int value) { return value % 4 == 0; });
        EXPECT_EQ(m->takeDamage(6), lost);
        EXPECT_EQ(m->getHealth(), health - 6);
        EXPECT_EQ(m->getSpirit(), spiritAfter);
    }

    // The amount before the morale code's change is what the hit reports.
    KVEGameCharacterModel* steady = KVEGameCharacterModel::create();
    // Code 38 halves the loss. The hit still returns 10 / 1 = 10, while the spirit falls by only
    // 5.
    steady->getEffectTotal()->setMoraleCode(38);
    steady->setHealth(40);
    steady->setSpirit(60);
    stateWhere([](int value) { return value % 4 == 0; });
    EXPECT_EQ(steady->takeDamage(10), 10);
    EXPECT_EQ(steady->getSpirit(), 55);
}

// The return value is the amount after the code's change, not the actual fall in spirit: losing 10
// from 5 returns 10 although spirit stops at 0. Fractions are dropped, so half of 11 is 5 and
// three quarters of 3 is 2. Code 101 holds spirit at 50 or more and returns 0 when that limit
// applies, even when it lifts 40 to 50.
TEST_F(KVEGameCharacterModelTest, MoraleCodesChangeTheSpiritLost)
{
    struct Case {
        const char* name;
        int moraleCode;
        int coin;  // -1 no draw, else the coin the generator gives (1 true)
        int spirit;
        int amount;
        int lost;
        int spiritAfter;
    };
    const Case cases[] = {
        {"plain", 0, -1, 60, 10, 10, 50},
        {"never below 0", 0, -1, 5, 10, 10, 0},
        {"31 doubles on a true coin", 31, 1, 60, 10, 20, 40},
        {"31 keeps the amount on a false coin", 31, 0, 60, 10, 10, 50},
        {"38 halves", 38, -1, 60, 11, 5, 55},
        {"90 doubles", 90, -1, 60, 10, 20, 40},
        {"97 shrugs off on a true coin", 97, 1, 60, 10, 0, 60},
        {"97 loses on a false coin", 97, 0, 60, 10, 10, 50},
        {"101 floors spirit at 50", 101, -1, 40, 5, 0, 50},
        {"101 floors a fall below 50", 101, -1, 55, 10, 0, 50},
        {"101 above the floor", 101, -1, 80, 10, 10, 70},
        {"151 three quarters", 151, -1, 60, 10, 7, 53},
        {"151 of a small loss", 151, -1, 60, 3, 2, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->getEffectTotal()->setMoraleCode(c.moraleCode);
        m->setSpirit(c.spirit);
        uint32_t state = 91;
        setRandomState(state);
        if (c.coin >= 0) {
            // An even draw is a true coin. The search replaces the fixed state, and the returned
            // one is kept for the replay below.
            state = stateWhere([&c](int value) { return (value % 2 == 0) == (c.coin == 1); });
        }
        EXPECT_EQ(m->loseSpirit(c.amount), c.lost);
        EXPECT_EQ(m->getSpirit(), c.spiritAfter);
        const uint32_t after = getRandomState();
        setRandomState(state);
        // Codes 31 and 97 use one random value whichever way the coin falls; the others must leave
        // the generator alone.
        if (c.coin >= 0) {
            nextRandomValue();
        }
        EXPECT_EQ(after, getRandomState()) << "one step with a coin, else none";
    }
}

// The roll lies between the initiative minimum and the average of Wisdom and Quickness. The effect
// bonus and the armor's score are added next, then the cap of 8 and the lower limit of 1 apply: 10
// + 2 + 1 = 13 is cut to 8 when capped, and 10 - 20 is raised to 1.
TEST_F(KVEGameCharacterModelTest, InitiativeRoll)
{
    struct Case {
        const char* name;
        int wisdom;
        int quickness;
        int initBonus;
        int armorInit;
        bool capped;
        bool high;  // the draw gives the top of the range, else the bottom
        int expected;
    };
    const Case cases[] = {
        // (10 + 11) / 2 = 10: 6 to 10 before bonuses.
        {"bottom of the range", 10, 11, 0, 0, false, false, 6},
        {"top of the range", 10, 11, 0, 0, false, true, 10},
        {"bonuses add", 10, 11, 2, 1, false, true, 13},
        {"capped at 8", 10, 11, 2, 1, true, true, 8},
        {"cap leaves a low roll", 10, 11, 0, 0, true, false, 6},
        {"never below 1", 10, 11, -20, 0, false, true, 1},
        {"small wits roll 1", 1, 2, 0, 0, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setAttWisdom(c.wisdom);
        m->setAttQuickness(c.quickness);
        m->getEffectTotal()->setInitBonus(c.initBonus);
        KVEArmorModel* armor = KVEArmorModel::create();
        armor->setInitScore(c.armorInit);
        m->setArmor(armor);
        m->setInitiativeCapped(c.capped);
        // The range 6 to 10 has five values, so remainder 0 picks the bottom and 4 the top. With
        // Wisdom 1 and Quickness 2 the range is the single value 1, and the draw makes no
        // difference.
        stateWhere([&c](int value) { return value % 5 == (c.high ? 4 : 0); });
        m->rollInitiative();
        EXPECT_EQ(m->getInitScore(), c.expected);
        // The cap holds for one roll only: rolling clears the flag, whether or not it lowered the
        // result.
        EXPECT_FALSE(m->getInitiativeCapped());
    }
}

// Strength 7 and Quickness 9 differ so that the result tells which was used. Kinds 2 and 5 go by
// Strength, kinds 3, 4, 6 and 7 by Quickness, and kinds 0 and 8 give 0. For kind 1 the mass
// matters as well: 7 at mass 0, 9 at mass 2.
TEST_F(KVEGameCharacterModelTest, WeaponAttribute)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setAttStrength(7);
    m->setAttQuickness(9);
    struct Case {
        int type;
        int mass;
        int expected;
    };
    const Case cases[] = {{1, 0, 7}, {1, 2, 9}, {2, 0, 7}, {5, 0, 7}, {3, 0, 9},
                          {4, 0, 9}, {6, 0, 9}, {7, 0, 9}, {8, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        KVEWeaponModel* w = weapon(c.type);
        w->setMass(c.mass);
        EXPECT_EQ(m->getWeaponAttribute(w), c.expected) << c.type << "/" << c.mass;
    }
}

// The talent's skill decides which weapon kinds fit: 1 and 6 for melee, 3 for light firearms, 2, 4
// and 5 for heavy ones. Kind 4 also depends on the talent's lowest slot: it is accepted at 1 and
// refused at 2. If both hands fit, hand 1 wins; if neither does, the result is null.
TEST_F(KVEGameCharacterModelTest, WeaponForTalentBySkill)
{
    struct Case {
        const char* name;
        const char* skill;
        int minPos;
        int weapon1;  // 0: none
        int weapon2;
        int expected;  // 1 weapon1, 2 weapon2, 0 none
    };
    const Case cases[] = {
        {"melee takes a blade in hand 1", "SKILLS_MELEE", 0, 1, 6, 1},
        {"melee takes the off-hand blade", "SKILLS_MELEE", 0, 3, 6, 2},
        {"melee without a blade", "SKILLS_MELEE", 0, 3, 0, 0},
        {"light firearms need a pistol", "SKILLS_LIGHT_FIREARMS", 0, 3, 0, 1},
        {"light firearms refuse a rifle", "SKILLS_LIGHT_FIREARMS", 0, 2, 0, 0},
        {"heavy firearms take a rifle", "SKILLS_HEAVY_FIREARMS", 0, 2, 0, 1},
        {"heavy firearms refuse a pistol", "SKILLS_HEAVY_FIREARMS", 0, 3, 0, 0},
        {"heavy firearms refuse kind 4 beyond slot 1", "SKILLS_HEAVY_FIREARMS", 2, 4, 0, 0},
        {"heavy firearms take kind 4 up front", "SKILLS_HEAVY_FIREARMS", 1, 4, 0, 1},
        {"heavy firearms without a gun", "SKILLS_HEAVY_FIREARMS", 0, 1, 6, 0},
        {"heavy firearms take a second gun", "SKILLS_HEAVY_FIREARMS", 0, 0, 5, 2},
        {"other skills use no weapon", "SKILLS_GRENADES", 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setWeapon1(c.weapon1 != 0 ? weapon(c.weapon1) : noWeapon());
        m->setWeapon2(c.weapon2 != 0 ? weapon(c.weapon2) : noWeapon());
        KVETalentModel* t = KVETalentModel::create();
        t->setSkillType(c.skill);
        t->setMinPos(c.minPos);
        // The comparison is by pointer, so the model must hand back the carried object itself, not
        // an equal copy.
        KVEWeaponModel* expected = c.expected == 1 ? m->getWeapon1() : c.expected == 2 ? m->getWeapon2() : nullptr;
        EXPECT_EQ(m->getCarriedWeaponForTalent(t), expected);
    }
}

// The weapon is made in the fixture's pool and the character in an inner one. Popping the inner
// pool therefore destroys only the character, and the weapon survives to have its count read.
TEST_F(KVEGameCharacterModelTest, RetainedMembersAreReleasedWithTheCharacter)
{
    KVEWeaponModel* w = weapon(2);
    sg::SGPoolManager::sharedPoolManager()->push();
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setWeapon1(w);
    m->setWeapon2(w);
    m->setCombatObject(w);
    m->setExtraObject(w);
    // One reference belongs to the fixture's pool and one to each of the four members.
    EXPECT_EQ(w->retainCount(), 5u);
    // Setting the same object again must leave the count unchanged; a retain without the matching
    // release would make it 6.
    m->setWeapon2(w);
    EXPECT_EQ(w->retainCount(), 5u);
    sg::SGPoolManager::sharedPoolManager()->pop();
    // Only the outer pool's reference is left, so the character gave back all four of its own.
    EXPECT_EQ(w->retainCount(), 1u);
}

}  // namespace
