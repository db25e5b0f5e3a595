// Jobs, traits, talents, awards and standings: their own members and rules.
#include <gtest/gtest.h>

#include <string>

#include "base/SGAutoreleasePool.h"
#include "models/crew/KVECharacterAwardModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"

namespace {

// Every test runs inside an autorelease pool of its own: SetUp pushes one and TearDown pops it, so
// no test here releases the models it creates, and none may be kept beyond its test.
class KVEJobTalentRankModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEJobTalentRankModelTest, SkillBonusTextFollowsSkillNumbersAndListsOnlyBonuses)
{
    KVEJobModel* job = KVEJobModel::create();
    EXPECT_EQ(job->getSkillBonusText(), "");
    // Gunnery is skill 9 and pilot skill 7, so setting gunnery first shows that the text follows
    // the numbers and not the order of the calls. The fresh job above shows that a bonus of 0 is
    // left out.
    job->setSkGunnery(1);
    job->setSkPilot(2);
    EXPECT_EQ(job->getSkillBonusText(), "+2 Pilot, +1 Gunnery") << "pilot comes before gunnery by number";

    KVEJobModel* all = KVEJobModel::create();
    // Each skill gets its own number as its bonus, so a swapped pair or a wrong label shows up in
    // the text. Some labels differ from the setter names: light firearms read Pistols, heavy
    // firearms Rifles, melee Blades and explorer Explore.
    all->setSkLightFirearms(1);
    all->setSkHeavyFirearms(2);
    all->setSkMelee(3);
    all->setSkEvasion(4);
    all->setSkTactics(5);
    all->setSkStealth(6);
    all->setSkPilot(7);
    all->setSkShipOps(8);
    all->setSkGunnery(9);
    all->setSkRepair(10);
    all->setSkElectronics(11);
    all->setSkNavigation(12);
    all->setSkDoctor(13);
    all->setSkCommand(14);
    all->setSkNegotiate(15);
    all->setSkIntimidate(16);
    all->setSkExplorer(17);
    EXPECT_EQ(all->getSkillBonusText(),
              "+1 Pistols, +2 Rifles, +3 Blades, +4 Evasion, +5 Tactics, +6 Stealth, +7 Pilot, +8 Ship Ops, "
              "+9 Gunnery, +10 Repair, +11 Electronics, +12 Navigation, +13 Doctor, +14 Command, +15 Negotiate, "
              "+16 Intimidate, +17 Explore");

    // A NULL bonus reads -1: nothing to list.
    KVEJobModel* negative = KVEJobModel::create();
    negative->setSkMelee(-1);
    negative->setSkRepair(-1);
    EXPECT_EQ(negative->getSkillBonusText(), "");
}

TEST_F(KVEJobTalentRankModelTest, JobSumRowStillAnswersSkills)
{
    KVEJobModel* sum = KVEJobModel::create();
    // An id of -1 does not stop getSkill from answering: skill 9 is gunnery, so the bonus of 4
    // comes back. The character id is left unset and reads its start value, -1 and not 0.
    sum->setId(-1);
    sum->setSkGunnery(4);
    EXPECT_EQ(sum->getSkill(9), 4);
    EXPECT_EQ(sum->getGameCharacterId(), -1);
}

TEST_F(KVEJobTalentRankModelTest, FreshRowsStartAtTheirStartValues)
{
    KVEGameJobModel* job = KVEGameJobModel::create();
    EXPECT_EQ(job->getId(), 0);
    EXPECT_EQ(job->getExperience(), 0);
    EXPECT_EQ(job->getJobName(), "");

    KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
    EXPECT_EQ(trait->getOptionId(), 0);
    EXPECT_EQ(trait->getTraitName(), "");
    EXPECT_EQ(trait->getTraitGroupId2(), 0);

    KVEGameTalentModel* talent = KVEGameTalentModel::create();
    EXPECT_EQ(talent->getTalentUsedTurn(), 0);
    EXPECT_EQ(talent->getExt3(), 0);

    KVECharacterAwardModel* award = KVECharacterAwardModel::create();
    EXPECT_EQ(award->getAward_type_id(), 0);
    // The unlock status starts at -1, unlike the type id, so a fresh award differs from one whose
    // status was set to 0.
    EXPECT_EQ(award->getUnlockStatus(), -1);
    EXPECT_FALSE(award->getProfileUnlocked());

    KVECharacterRankModel* rank = KVECharacterRankModel::createForFaction(6);
    EXPECT_EQ(rank->getFactionId(), 6);
    EXPECT_EQ(rank->getRep(), 0);
    EXPECT_EQ(rank->getWanted(), 0);
    EXPECT_EQ(rank->getFactionName(), "");
}

// Builds a talent from the three columns that the weapon and cost tests vary; the others keep
// their start values. Call it from a fixture test, where a pool is in place.
KVETalentModel* talent(const char* targetType, const char* skillType, int cooldown)
{
    KVETalentModel* t = KVETalentModel::create();
    t->setTargetType(targetType);
    t->setSkillType(skillType);
    t->setCooldown(cooldown);
    return t;
}

KVEWeaponModel* weaponWithInitiative(int initScore)
{
    KVEWeaponModel* w = KVEWeaponModel::create();
    w->setInitScore(initScore);
    return w;
}

TEST_F(KVEJobTalentRankModelTest, WeaponBasedTalentsAimAtEnemyCrewWithAWeaponSkill)
{
    struct Case {
        const char* target;
        const char* skill;
        bool weaponBased;
    };
    // Both columns must match exactly, including case, for a talent to count as weapon based.
    // Ranged and grenade skills do not count even against enemy crew, and a melee skill aimed at
    // friends does not either.
    const Case cases[] = {
        {"ENEMY_CREW", "SKILLS_MELEE", true},
        {"ENEMY_CREW", "SKILLS_LIGHT_FIREARMS", true},
        {"ENEMY_CREW", "SKILLS_HEAVY_FIREARMS", true},
        {"ENEMY_CREW", "SKILLS_RANGED", false},
        {"ENEMY_CREW", "SKILLS_GRENADES", false},
        {"ENEMY_CREW", "skills_melee", false},
        {"FRIEND_CREW", "SKILLS_MELEE", false},
        {"enemy_crew", "SKILLS_MELEE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.skill);
        EXPECT_EQ(talent(c.target, c.skill, 1)->isWeaponBased(), c.weaponBased);
    }
}

TEST_F(KVEJobTalentRankModelTest, InitiativeCostAndItsTexts)
{
    struct Case {
        const char* target;
        int cooldown;
        int weaponInit;
        int cost;
        const char* longText;
        const char* longTextNoWeapon;
        const char* shortText;
    };
    // For a weapon-based talent the cooldown picks a multiple of the weapon's initiative: 3 means
    // 1.5X, while 1, 2, 4 and 5 stand for themselves. Fractions are cut off, so 1.5 x 5 = 7.5
    // costs 7 and 1.5 x 3 = 4.5 costs 4. The FRIEND_CREW row is not weapon based: its cooldown of
    // 3 is the flat cost, and the weapon's 5 plays no part.
    const Case cases[] = {
        {"ENEMY_CREW", 3, 5, 7, "Costs 1.5X Weapon's Initiative to use (7 Total)",
         "Costs 1.5X Weapon's Initiative to use (No Valid Weapon)", "1.5X Weapon's Initiative"},
        {"ENEMY_CREW", 3, 3, 4, "Costs 1.5X Weapon's Initiative to use (4 Total)",
         "Costs 1.5X Weapon's Initiative to use (No Valid Weapon)", "1.5X Weapon's Initiative"},
        {"ENEMY_CREW", 1, 5, 5, "Costs Weapon's Initiative to use (5 Total)",
         "Costs Weapon's Initiative to use (No Valid Weapon)", "Weapon's Initiative"},
        {"ENEMY_CREW", 2, 5, 10, "Costs 2X Weapon's Initiative to use (10 Total)",
         "Costs 2X Weapon's Initiative to use (No Valid Weapon)", "2X Weapon's Initiative"},
        // A larger multiple of the weapon's initiative is told as the
        // multiple, with the total that is charged.
        {"ENEMY_CREW", 4, 5, 20, "Costs 4X Weapon's Initiative to use (20 Total)",
         "Costs 4X Weapon's Initiative to use (No Valid Weapon)", "4X Weapon's Initiative"},
        {"ENEMY_CREW", 5, 2, 10, "Costs 5X Weapon's Initiative to use (10 Total)",
         "Costs 5X Weapon's Initiative to use (No Valid Weapon)", "5X Weapon's Initiative"},
        {"FRIEND_CREW", 3, 5, 3, "Costs 3 Initiative to use", "Costs 3 Initiative to use", "3 Initiative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.cooldown));
        KVETalentModel* t = talent(c.target, "SKILLS_MELEE", c.cooldown);
        KVEWeaponModel* w = weaponWithInitiative(c.weaponInit);
        EXPECT_EQ(t->getInitiativeCost(w), c.cost);
        EXPECT_EQ(t->getInitiativeCostText(w, false), c.longText);
        // Without a weapon there is no total to show, so the long text says so in its place. The
        // short text carries no total and reads the same with or without a weapon.
        EXPECT_EQ(t->getInitiativeCostText(nullptr, false), c.longTextNoWeapon);
        EXPECT_EQ(t->getInitiativeCostText(w, true), c.shortText);
        EXPECT_EQ(t->getInitiativeCostText(nullptr, true), c.shortText);
    }
}

// A talent's button shows the picture its row names, whatever skill it
// draws on; a row naming none gives the bare suffix.
TEST_F(KVEJobTalentRankModelTest, ButtonImageNameIsTheRowsPicture)
{
    const struct {
        const char* picture;
        const char* skill;
        const char* expected;
    } cases[] = {
        {"talents/skill_doctor", "SKILLS_MELEE", "talents/skill_doctor_normal.png"},
        {"talents/skill_light_firearms", "SKILLS_LIGHT_FIREARMS", "talents/skill_light_firearms_normal.png"},
        {"talents/skill_none", "SKILLS_JUGGLING", "talents/skill_none_normal.png"},
        {"", "SKILLS_DOCTOR", "_normal.png"},
    };
    for (const auto& c : cases) {
        KVETalentModel* t = KVETalentModel::create();
        t->setPngPath(c.picture);
        t->setSkillType(c.skill);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ(t->getButtonImageName(), c.expected) << c.picture;
    }
}

TEST_F(KVEJobTalentRankModelTest, AddRepHasNoBound)
{
    KVECharacterRankModel* rank = KVECharacterRankModel::createForFaction(2);
    // Neither call is clamped: 0 - 500 + 20 = -480. A floor at any value above -500 would give a
    // higher result.
    rank->addRep(-500);
    rank->addRep(20);
    EXPECT_EQ(rank->getRep(), -480);
}

TEST_F(KVEJobTalentRankModelTest, LosingReputationCostsAtMostOneGrade)
{
    // Serves as the standing before and after a loss, and also as the signed difference between
    // the two.
    struct Standing {
        int rep;
        int rank;
        int permit;
        int edict;
    };
    struct Case {
        const char* name;
        Standing before;
        int loss;
        Standing after;
        Standing change;
    };
    // A loss takes at most one grade, whichever rule applies first. In the first row rep falls
    // from 5 to -5 and the rank drops from 3 to 2, while permit and edict stay although both are
    // above 0. With rank 0 and rep at -2 the edict goes before the permit. The high edict of 6
    // falls on a loss of 4 but not on a loss of 3. Grades of -1 are raised to 0, yet the reported
    // change for them is 0.
    const Case cases[] = {
        {"rep below zero costs a rank", {5, 3, 2, 1}, 10, {-5, 2, 2, 1}, {-10, -1, 0, 0}},
        {"a large loss strips a high rank", {50, 14, 0, 0}, 2, {48, 13, 0, 0}, {-2, -1, 0, 0}},
        {"respected: thresholds rise", {150, 14, 0, 0}, 2, {148, 14, 0, 0}, {-2, 0, 0, 0}},
        {"edict before permit above -10", {1, 0, 1, 2}, 3, {-2, 0, 1, 1}, {-3, 0, 0, -1}},
        {"permit below -10", {10, 0, 1, 0}, 30, {-20, 0, 0, 0}, {-30, 0, -1, 0}},
        {"high permit", {50, 5, 5, 5}, 3, {47, 5, 4, 5}, {-3, 0, -1, 0}},
        {"high edict", {50, 5, 2, 6}, 4, {46, 5, 2, 5}, {-4, 0, 0, -1}},
        {"high edict needs more than its threshold", {50, 5, 2, 6}, 3, {47, 5, 2, 6}, {-3, 0, 0, 0}},
        {"high rank stripped before rep counts", {0, 13, 1, 1}, 5, {-5, 12, 1, 1}, {-5, -1, 0, 0}},
        {"NULL grades end at 0", {20, -1, -1, -1}, 1, {19, 0, 0, 0}, {-1, 0, 0, 0}},
        {"a gain (negative loss) changes only rep", {-5, 1, 1, 1}, -10, {5, 1, 1, 1}, {10, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVECharacterRankModel* rank = KVECharacterRankModel::createForFaction(4);
        rank->setRep(c.before.rep);
        rank->setRank(c.before.rank);
        rank->setPermit(c.before.permit);
        rank->setEdict(c.before.edict);
        // Wanted gets a value that no case uses elsewhere, so the check after the loss shows that
        // loseRep leaves it alone.
        rank->setWanted(9);
        KVECharacterRankModel* change = rank->loseRep(c.loss);
        // loseRep updates the standing in place and returns a second model for the same faction
        // that holds the differences. Were both the same object, the checks of new values and of
        // changes could not both hold. A loss of 10 reads as a rep change of -10, a loss of -10 as
        // +10.
        ASSERT_NE(change, rank);
        EXPECT_EQ(rank->getRep(), c.after.rep);
        EXPECT_EQ(rank->getRank(), c.after.rank);
        EXPECT_EQ(rank->getPermit(), c.after.permit);
        EXPECT_EQ(rank->getEdict(), c.after.edict);
        EXPECT_EQ(rank->getWanted(), 9);
        EXPECT_EQ(change->getFactionId(), 4);
        EXPECT_EQ(change->getRep(), c.change.rep);
        EXPECT_EQ(change->getRank(), c.change.rank);
        EXPECT_EQ(change->getPermit(), c.change.permit);
        EXPECT_EQ(change->getEdict(), c.change.edict);
    }
}

}  // namespace
