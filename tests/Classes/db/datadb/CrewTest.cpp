// Crew in general: levels by experience, crew kinds, job levels, effects,
// traits and talents read from the static data.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ColumnChecks.h"
#include "DataDbFixtures.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVETraitModel.h"

namespace {

using namespace datadbtest;

// Job: every column holds a value of its own, so a column read into the wrong field shows.
const IntColumn<KVEJobModelBase> kJobInts[] = {
    {"_id", &KVEJobModelBase::getId, 900},
    {"jobType", &KVEJobModelBase::getJobType, 902},
    {"jobLevel", &KVEJobModelBase::getJobLevel, 903},
    {"skLightFirearms", &KVEJobModelBase::getSkLightFirearms, 904},
    {"skHeavyFirearms", &KVEJobModelBase::getSkHeavyFirearms, 905},
    {"skMelee", &KVEJobModelBase::getSkMelee, 906},
    {"skEvasion", &KVEJobModelBase::getSkEvasion, 907},
    {"skTactics", &KVEJobModelBase::getSkTactics, 908},
    {"skStealth", &KVEJobModelBase::getSkStealth, 909},
    {"skGunnery", &KVEJobModelBase::getSkGunnery, 910},
    {"skPilot", &KVEJobModelBase::getSkPilot, 911},
    {"skShipOps", &KVEJobModelBase::getSkShipOps, 912},
    {"skRepair", &KVEJobModelBase::getSkRepair, 913},
    {"skElectronics", &KVEJobModelBase::getSkElectronics, 914},
    {"skNavigation", &KVEJobModelBase::getSkNavigation, 915},
    {"skDoctor", &KVEJobModelBase::getSkDoctor, 916},
    {"skCommand", &KVEJobModelBase::getSkCommand, 917},
    {"skNegotiate", &KVEJobModelBase::getSkNegotiate, 918},
    {"skIntimidate", &KVEJobModelBase::getSkIntimidate, 919},
    {"skExplorer", &KVEJobModelBase::getSkExplorer, 920},
    {"enabled", &KVEJobModelBase::getEnabled, 921},
    {"sortBy", &KVEJobModelBase::getSortBy, 922},
};
// The numbers run on from the integer table: 901 fills the gap between _id 900 and jobType 902.
// The column name inside the text shows which column a wrong value came from.
const TextColumn<KVEJobModelBase> kJobTexts[] = {
    {"jobName", &KVEJobModelBase::getJobName, "jobName-901"},
};
// The columns are named, so the values match by name and not by the order of the schema. A new
// column needs its value here and an entry in the table above, since the tests compare the two.
// readJob finds this row by jobType 902 and jobLevel 903, not by its _id.
const char* kJobFullRow =
    "INSERT INTO Job (_id, jobName, jobType, jobLevel, skLightFirearms, skHeavyFirearms, skMelee, "
    "skEvasion, skTactics, skStealth, skGunnery, skPilot, skShipOps, skRepair, skElectronics, "
    "skNavigation, skDoctor, skCommand, skNegotiate, skIntimidate, skExplorer, enabled, sortBy) VALUES "
    "(900, 'jobName-901', 902, 903, 904, 905, 906, 907, 908, 909, 910, 911, 912, 913, 914, 915, 916, 917, "
    "918, 919, 920, 921, 922);";

// Effect: every column holds a value of its own, so a column read into the wrong field shows.
const IntColumn<KVEEffectModelBase> kEffectInts[] = {
    {"_id", &KVEEffectModelBase::getId, 300},
    {"effectType", &KVEEffectModelBase::getEffectType, 301},
    {"attackBonus", &KVEEffectModelBase::getAttackBonus, 302},
    {"rangedAttackBonus", &KVEEffectModelBase::getRangedAttackBonus, 303},
    {"damageBonus", &KVEEffectModelBase::getDamageBonus, 304},
    {"damageMelee", &KVEEffectModelBase::getDamageMelee, 305},
    {"critBonus", &KVEEffectModelBase::getCritBonus, 306},
    {"defensiveBonus", &KVEEffectModelBase::getDefensiveBonus, 307},
    {"armorBonus", &KVEEffectModelBase::getArmorBonus, 308},
    {"dodgeBonus", &KVEEffectModelBase::getDodgeBonus, 309},
    {"stealthBonus", &KVEEffectModelBase::getStealthBonus, 310},
    {"initBonus", &KVEEffectModelBase::getInitBonus, 311},
    {"fire", &KVEEffectModelBase::getFire, 312},
    {"plasma", &KVEEffectModelBase::getPlasma, 313},
    {"rad", &KVEEffectModelBase::getRad, 314},
    {"poison", &KVEEffectModelBase::getPoison, 315},
    {"bleed", &KVEEffectModelBase::getBleed, 316},
    {"fireRes", &KVEEffectModelBase::getFireRes, 317},
    {"plasmaRes", &KVEEffectModelBase::getPlasmaRes, 318},
    {"radRes", &KVEEffectModelBase::getRadRes, 319},
    {"poisonRes", &KVEEffectModelBase::getPoisonRes, 320},
    {"bleedRes", &KVEEffectModelBase::getBleedRes, 321},
    {"stunned", &KVEEffectModelBase::getStunned, 322},
    {"pinned", &KVEEffectModelBase::getPinned, 323},
    {"attQuickness", &KVEEffectModelBase::getAttQuickness, 324},
    {"attStrength", &KVEEffectModelBase::getAttStrength, 325},
    {"attFortitude", &KVEEffectModelBase::getAttFortitude, 326},
    {"attWisdom", &KVEEffectModelBase::getAttWisdom, 327},
    {"attCharisma", &KVEEffectModelBase::getAttCharisma, 328},
    {"attResilience", &KVEEffectModelBase::getAttResilience, 329},
    {"penBonus", &KVEEffectModelBase::getPenBonus, 330},
    {"hardBonus", &KVEEffectModelBase::getHardBonus, 331},
    {"purgeChance", &KVEEffectModelBase::getPurgeChance, 332},
    {"maintPointAvoid", &KVEEffectModelBase::getMaintPointAvoid, 333},
    {"craftAttackBonus", &KVEEffectModelBase::getCraftAttackBonus, 334},
    {"craftDefenseBonus", &KVEEffectModelBase::getCraftDefenseBonus, 335},
    {"moraleCode", &KVEEffectModelBase::getMoraleCode, 336},
};
// 337 to 339 carry on where the integer columns stop at 336, so no value appears twice in the row.
const TextColumn<KVEEffectModelBase> kEffectTexts[] = {
    {"effectName", &KVEEffectModelBase::getEffectName, "effectName-337"},
    {"effectDesc", &KVEEffectModelBase::getEffectDesc, "effectDesc-338"},
    {"pngPath", &KVEEffectModelBase::getPngPath, "pngPath-339"},
};
// _id 300 lies well away from effects 1, 5, 7 and 8 of kOtherRows, which go into the same table. A
// clash of ids would make the whole insert script fail.
const char* kEffectFullRow =
    "INSERT INTO Effect (_id, effectType, attackBonus, rangedAttackBonus, damageBonus, damageMelee, "
    "critBonus, defensiveBonus, armorBonus, dodgeBonus, stealthBonus, initBonus, fire, plasma, rad, "
    "poison, bleed, fireRes, plasmaRes, radRes, poisonRes, bleedRes, stunned, pinned, attQuickness, "
    "attStrength, attFortitude, attWisdom, attCharisma, attResilience, penBonus, hardBonus, purgeChance, "
    "maintPointAvoid, craftAttackBonus, craftDefenseBonus, moraleCode, effectName, effectDesc, pngPath) "
    "VALUES (300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, "
    "318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 334, 335, 336, "
    "'effectName-337', 'effectDesc-338', 'pngPath-339');";

// Trait: every column holds a value of its own, so a column read into the wrong field shows.
const IntColumn<KVETraitModelBase> kTraitInts[] = {
    {"_id", &KVETraitModelBase::getId, 400},
    {"characterEffectId", &KVETraitModelBase::getCharacterEffectId, 403},
    {"traitScore", &KVETraitModelBase::getTraitScore, 404},
    {"actionType", &KVETraitModelBase::getActionType, 405},
    {"resultType", &KVETraitModelBase::getResultType, 406},
    {"traitGroupId", &KVETraitModelBase::getTraitGroupId, 407},
    {"traitGroupId2", &KVETraitModelBase::getTraitGroupId2, 408},
};
// 401 and 402 fill the gap that kTraitInts leaves between 400 and 403, which keeps the values in
// step with the column order of the INSERT.
const TextColumn<KVETraitModelBase> kTraitTexts[] = {
    {"traitName", &KVETraitModelBase::getTraitName, "traitName-401"},
    {"traitDesc", &KVETraitModelBase::getTraitDesc, "traitDesc-402"},
};
const char* kTraitFullRow =
    "INSERT INTO Trait (_id, traitName, traitDesc, characterEffectId, traitScore, actionType, resultType, "
    "traitGroupId, traitGroupId2) VALUES (400, 'traitName-401', 'traitDesc-402', 403, 404, 405, 406, 407, "
    "408);";

// Talent: every column holds a value of its own, so a column read into the wrong field shows.
const IntColumn<KVETalentModelBase> kTalentInts[] = {
    {"_id", &KVETalentModelBase::getId, 500},
    {"talentType", &KVETalentModelBase::getTalentType, 501},
    {"talentLevel", &KVETalentModelBase::getTalentLevel, 502},
    {"useMinPos", &KVETalentModelBase::getUseMinPos, 503},
    {"useMaxPos", &KVETalentModelBase::getUseMaxPos, 504},
    {"targets", &KVETalentModelBase::getTargets, 506},
    {"minPos", &KVETalentModelBase::getMinPos, 507},
    {"maxPos", &KVETalentModelBase::getMaxPos, 508},
    {"actionType", &KVETalentModelBase::getActionType, 510},
    {"resultType", &KVETalentModelBase::getResultType, 511},
    {"reqCraftType", &KVETalentModelBase::getReqCraftType, 512},
    {"talentAccuracy", &KVETalentModelBase::getTalentAccuracy, 513},
    {"weapon", &KVETalentModelBase::getWeapon, 514},
    {"targetEffect", &KVETalentModelBase::getTargetEffect, 515},
    {"targetDuration", &KVETalentModelBase::getTargetDuration, 516},
    {"effect", &KVETalentModelBase::getEffect, 517},
    {"duration", &KVETalentModelBase::getDuration, 518},
    {"posChange", &KVETalentModelBase::getPosChange, 519},
    {"targetPosChange", &KVETalentModelBase::getTargetPosChange, 520},
    {"heals", &KVETalentModelBase::getHeals, 521},
    {"jobType", &KVETalentModelBase::getJobType, 523},
    {"jobLevel", &KVETalentModelBase::getJobLevel, 524},
    {"sfx", &KVETalentModelBase::getSfx, 525},
    {"cooldown", &KVETalentModelBase::getCooldown, 526},
};
// The text columns lie scattered between the integer ones, and their numbers follow that order:
// targetType takes 505, between useMaxPos 504 and targets 506.
const TextColumn<KVETalentModelBase> kTalentTexts[] = {
    {"targetType", &KVETalentModelBase::getTargetType, "targetType-505"},
    {"skillType", &KVETalentModelBase::getSkillType, "skillType-509"},
    {"healsType", &KVETalentModelBase::getHealsType, "healsType-522"},
    {"pngPath", &KVETalentModelBase::getPngPath, "pngPath-527"},
    {"projectilePngPath", &KVETalentModelBase::getProjectilePngPath, "projectilePngPath-528"},
    {"partEffect", &KVETalentModelBase::getPartEffect, "partEffect-529"},
    {"partEffect2", &KVETalentModelBase::getPartEffect2, "partEffect2-530"},
    {"talentName2", &KVETalentModelBase::getTalentName2, "talentName2-531"},
    {"talentName", &KVETalentModelBase::getTalentName, "talentName-532"},
};
// The values count from 500 to 532 in the order of the column list, so a slip between the two
// lists is easy to spot. The numbers inside the text values belong to the same count.
const char* kTalentFullRow =
    "INSERT INTO Talent (_id, talentType, talentLevel, useMinPos, useMaxPos, targetType, targets, minPos, "
    "maxPos, skillType, actionType, resultType, reqCraftType, talentAccuracy, weapon, targetEffect, "
    "targetDuration, effect, duration, posChange, targetPosChange, heals, healsType, jobType, jobLevel, "
    "sfx, cooldown, pngPath, projectilePngPath, partEffect, partEffect2, talentName2, talentName) VALUES "
    "(500, 501, 502, 503, 504, 'targetType-505', 506, 507, 508, 'skillType-509', 510, 511, 512, 513, 514, "
    "515, 516, 517, 518, 519, 520, 521, 'healsType-522', 523, 524, 525, 526, 'pngPath-527', "
    "'projectilePngPath-528', 'partEffect-529', 'partEffect2-530', 'talentName2-531', 'talentName-532');";

// Level type 1 and 2 climb at different paces; level type 4 has a level
// whose xp does not rise with it, and one whose xp is NULL.
const char* kLevelRows =
    "INSERT INTO CharacterLevel VALUES (1, 0, 1, 0, 0, 0, 1), (2, 100, 2, 1, 0, 1, 1), (3, 300, 3, 1, 1, 0, 1);"
    "INSERT INTO CharacterLevel VALUES (11, 0, 1, 0, 0, 0, 2), (12, 200, 2, 2, 1, 1, 2), (13, 500, 3, 2, 1, 1, 2);"
    "INSERT INTO CharacterLevel VALUES (41, 0, 1, 0, 0, 0, 4), (42, 500, 2, 1, 0, 0, 4), (43, 400, 3, 1, 0, 0, 4),"
    " (44, NULL, 5, 1, 0, 0, 4);"
    "INSERT INTO CharacterLevel (_id, level, levelType) VALUES (50, 7, 9);";

// Row 1 gives no column names, so its values must follow the table's own column order. Row 2 sets
// just the _id and leaves the other columns NULL.
const char* kTypeRows =
    "INSERT INTO CharacterType VALUES (1, 0, 'Human', 100.0, 50.5, 90.0, 40.25, 1.5, 2.5, 3.5, 1, 7, 'Short', "
    "'Long');"
    "INSERT INTO CharacterType (_id) VALUES (2);";

// Jobs 1 and 2 mirror each other, type 1 at level 2 and type 2 at level 1, so swapped arguments
// find the wrong row instead of none. Job 3, effect 8, trait 9 and talent 12 leave nearly
// everything NULL. Talent 11 puts a number into targetType, which is read as text.
const char* kOtherRows =
    "INSERT INTO Job (_id, jobName, jobType, jobLevel, skMelee, enabled, sortBy) VALUES (1, 'Soldier I', 1, 2, 3, "
    "1, 1);"
    "INSERT INTO Job (_id, jobName, jobType, jobLevel, skMelee) VALUES (2, 'Pilot II', 2, 1, 5);"
    "INSERT INTO Job (_id, jobType, jobLevel) VALUES (3, 3, 1);"
    "INSERT INTO Effect (_id, attackBonus) VALUES (1, 1), (5, 5), (7, 7);"
    "INSERT INTO Effect (_id) VALUES (8);"
    "INSERT INTO Trait (_id) VALUES (9);"
    "INSERT INTO Talent (_id, targetType, talentName) VALUES (11, 2, 'Digits');"
    "INSERT INTO Talent (_id) VALUES (12);";

// Gives each test a freshly written data file and an open reader on it. The tests don't release
// the models they get: the base class pushes an autorelease pool before the test and pops it
// afterwards, so a model must not be kept beyond its test.
class CrewDataTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        // Has to come first: it fills m_folder, from which dataPath() is built, and points
        // SG_WRITABLE_DIR at that folder.
        DataFolderTest::SetUp();
        // The sparse and the full rows share one file, so an _id may occur once per table across
        // these scripts. The first piece is wrapped in std::string because two plain character
        // pointers can't be joined with +. The scripts run inside one transaction after the
        // schema, so each must end its last statement with a semicolon.
        makeKeyedDataFile(dataPath(),
                          std::string(kLevelRows) + kTypeRows + kOtherRows + kJobFullRow + kEffectFullRow +
                              kTraitFullRow + kTalentFullRow,
                          kDataVersion);
        // The file must be complete by now, as the tests expect the reader to answer from the rows
        // just written.
        m_db.openDatabase(false);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the reader closes while the test's folder is still the writable
        // one, before the base class pops the pool and restores the environment.
        m_db.closeDatabase();
        DataFolderTest::TearDown();
    }

    // Reduces an array of effects to its ids, so that a test need not depend on the order of the
    // rows. A set swallows repeats, so a caller that cares about duplicates must check count() as
    // well.
    std::set<int> effectIds(sg::SGArray* effects)
    {
        std::set<int> ids;
        for (sg::SGObject* object : *effects) {
            // The cast is unchecked, so the array may hold nothing but KVEEffectModel objects.
            ids.insert(static_cast<KVEEffectModel*>(object)->getId());
        }
        return ids;
    }

    CCGDataDb m_db;
};

// One reader object answers the whole table in a row: each call binds anew.
TEST_F(CrewDataTest, LevelByXpIsTheHighestLevelReachedPerLevelType)
{
    // One lookup and the row it should give. For a miss the id is -1 and the level 0.
    struct Case {
        int xp;
        int levelType;
        int id;  // -1: no level reached
        int level;
    };
    // The bounds are inclusive: in type 1, 99 xp stays at level 1 and 100 reaches level 2. 100 xp
    // in type 2 is still level 1, since that step needs 200. In type 4, level 2 needs 500 xp but
    // level 3 just 400, so 500 xp gives row 43: the highest level wins, not the highest xp. Row 44
    // has level 5 but a NULL xp, so even 1000000 doesn't reach it.
    const std::vector<Case> cases = {
        {0, 1, 1, 1},       {99, 1, 1, 1},      {100, 1, 2, 2},    {250, 1, 2, 2},   {299, 1, 2, 2},
        {300, 1, 3, 3},     {2000000000, 1, 3, 3}, {-1, 1, -1, 0}, {-100000, 1, -1, 0},
        {0, 2, 11, 1},      {100, 2, 11, 1},    {199, 2, 11, 1},   {200, 2, 12, 2},  {499, 2, 12, 2},
        {500, 2, 13, 3},    {9999, 2, 13, 3},   {-1, 2, -1, 0},
        {500, 3, -1, 0},    // a level type without rows
        {399, 4, 41, 1},    {400, 4, 43, 3},    {450, 4, 43, 3},   {500, 4, 43, 3},  {1000000, 4, 43, 3},
        {1000000, 9, -1, 0},  // only a NULL xp: never reached
    };
    for (const Case& c : cases) {
        KVECharacterLevelModel* row = m_db.readCharacterLevelByXp(c.xp, c.levelType);
        // A miss also gives an object, never a null pointer. ASSERT ends the test here, as the
        // next lines use the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getId(), c.id) << "xp " << c.xp << " type " << c.levelType;
        EXPECT_EQ(row->getLevel(), c.level) << "xp " << c.xp << " type " << c.levelType;
        // A miss doesn't echo the level type asked for; the field stays 0.
        EXPECT_EQ(row->getLevelType(), c.id == -1 ? 0 : c.levelType);
    }
}

TEST_F(CrewDataTest, LevelRowsCarryEveryColumn)
{
    // Both lookups lead to row 12: 250 xp in type 2 lies between the steps at 200 and 500, and
    // level 2 of type 2 names it directly. Both calls run before the loop body starts, so the
    // first model must stay valid through the second read.
    for (KVECharacterLevelModel* row : {m_db.readCharacterLevelByXp(250, 2), m_db.readCharacterLevel(2, 2)}) {
        EXPECT_EQ(row->getId(), 12);
        EXPECT_EQ(row->getXp(), 200);
        EXPECT_EQ(row->getLevel(), 2);
        EXPECT_EQ(row->getSkill(), 2);
        EXPECT_EQ(row->getJob(), 1);
        EXPECT_EQ(row->getTalent(), 1);
        EXPECT_EQ(row->getLevelType(), 2);
    }
}

// Both arguments are plain ints, so the compiler can't catch a swap; the cases are chosen to do
// so.
TEST_F(CrewDataTest, ReadCharacterLevelTakesTheLevelFirst)
{
    struct Case {
        int level;
        int levelType;
        int id;
    };
    // Swapped, (1, 2) would find row 2 instead of 11, and (4, 2) would find row 42 instead of
    // nothing. Unlike the lookup by xp, a level beyond the last one is a miss and doesn't fall
    // back to the highest.
    const std::vector<Case> cases = {
        {1, 1, 1}, {3, 1, 3}, {1, 2, 11}, {3, 2, 13},
        {4, 1, -1},  // beyond the last level
        {2, 3, -1},  // no such level type
        {1, 4, 41},  {4, 2, -1}, {0, 1, -1}, {-1, 1, -1},
    };
    for (const Case& c : cases) {
        KVECharacterLevelModel* row = m_db.readCharacterLevel(c.level, c.levelType);
        EXPECT_EQ(row->getId(), c.id) << "level " << c.level << " type " << c.levelType;
        // A miss is told by the id -1; the other fields stay 0, which for xp is also a real value
        // of a first level.
        if (c.id == -1) {
            EXPECT_EQ(row->getXp(), 0);
            EXPECT_EQ(row->getLevel(), 0);
        }
    }
}

// Row 50 sets just _id, level and levelType. A NULL column reads -1 while a miss leaves 0, so
// callers can tell an empty column from an absent row.
TEST_F(CrewDataTest, NullLevelColumnsReadMinusOne)
{
    KVECharacterLevelModel* row = m_db.readCharacterLevel(7, 9);
    EXPECT_EQ(row->getId(), 50);
    EXPECT_EQ(row->getXp(), -1);
    EXPECT_EQ(row->getSkill(), -1);
    EXPECT_EQ(row->getTalent(), -1);
    EXPECT_EQ(row->getLevel(), 7);
}

TEST_F(CrewDataTest, CharacterTypeHitNullsAndMiss)
{
    KVECharacterTypeModel* human = m_db.readCharacterType(1);
    EXPECT_EQ(human->getId(), 1);
    EXPECT_EQ(human->getTech(), 0);
    EXPECT_EQ(human->getName(), "Human");
    // The factors differ from one another, so a mixed-up pair shows. Their fractions, such as 50.5
    // and 40.25, are exact in binary, so no rounding enters the comparison.
    EXPECT_DOUBLE_EQ(human->getHPFactor(), 100.0);
    EXPECT_DOUBLE_EQ(human->getHPFactor2(), 50.5);
    EXPECT_DOUBLE_EQ(human->getMPFactor(), 90.0);
    EXPECT_DOUBLE_EQ(human->getMPFactor2(), 40.25);
    EXPECT_DOUBLE_EQ(human->getResistanceFactor(), 1.5);
    EXPECT_DOUBLE_EQ(human->getToughnessFactor(), 2.5);
    EXPECT_DOUBLE_EQ(human->getDodgeFactor(), 3.5);
    EXPECT_EQ(human->getEnabled(), 1);
    EXPECT_EQ(human->getSku(), 7);
    EXPECT_EQ(human->getShortDesc(), "Short");
    EXPECT_EQ(human->getLongDesc(), "Long");

    // One expected number stands for a whole group of columns, which works because a NULL row
    // gives -1 throughout and a miss gives 0 throughout.
    struct Case {
        int id;
        int expectId;
        double factor;  // every real column
        int integer;    // tech, enabled, sku
    };
    // Id 2 exists with NULL columns; 3, 0 and -1 have no row. For -1 the returned id equals the
    // one asked for, so there the zeros are what reveal the miss.
    const std::vector<Case> cases = {{2, 2, -1.0, -1}, {3, -1, 0.0, 0}, {0, -1, 0.0, 0}, {-1, -1, 0.0, 0}};
    for (const Case& c : cases) {
        KVECharacterTypeModel* type = m_db.readCharacterType(c.id);
        EXPECT_EQ(type->getId(), c.expectId) << c.id;
        for (double value : {type->getHPFactor(), type->getHPFactor2(), type->getMPFactor(), type->getMPFactor2(),
                             type->getResistanceFactor(), type->getToughnessFactor(), type->getDodgeFactor()}) {
            EXPECT_DOUBLE_EQ(value, c.factor) << c.id;
        }
        for (int value : {type->getTech(), type->getEnabled(), type->getSku()}) {
            EXPECT_EQ(value, c.integer) << c.id;
        }
        // Text can't tell the two cases apart: both a NULL column and a missing row give an empty
        // string.
        EXPECT_EQ(type->getName(), "");
        EXPECT_EQ(type->getLongDesc(), "");
    }
}

TEST_F(CrewDataTest, JobEveryColumnInItsField)
{
    // The arguments are the row's own jobType and jobLevel values from kJobInts, not its _id 900.
    KVEJobModel* job = m_db.readJob(902, 903);
    expectInts(job, kJobInts);
    expectTexts(job, kJobTexts);
    // This field has no entry in kJobInts, so it is checked by itself. It is -1 even though the
    // row was found.
    EXPECT_EQ(job->getGameCharacterId(), -1) << "not read with a crew member";
}

TEST_F(CrewDataTest, ReadJobTakesTheJobTypeFirst)
{
    struct Case {
        int jobType;
        int jobLevel;
        int id;
        const char* name;
    };
    // (1, 2) and (2, 1) both exist, so swapped arguments would bring back the other job's name.
    // For (2, 2) and (1, 1) the type and the level each occur in the table but not together, so
    // both must match.
    const std::vector<Case> cases = {
        {1, 2, 1, "Soldier I"}, {2, 1, 2, "Pilot II"}, {2, 2, -1, ""}, {1, 1, -1, ""}, {0, 0, -1, ""},
    };
    for (const Case& c : cases) {
        KVEJobModel* job = m_db.readJob(c.jobType, c.jobLevel);
        EXPECT_EQ(job->getId(), c.id) << c.jobType << "/" << c.jobLevel;
        EXPECT_EQ(job->getJobName(), c.name);
        if (c.id == -1) {
            // "_id" is left out of the comparison because a miss sets it to -1 while the other
            // integer fields are 0.
            expectAllInts(job, kJobInts, 0, "_id");
        }
    }
}

TEST_F(CrewDataTest, JobNullColumnsReadMinusOne)
{
    KVEJobModel* job = m_db.readJob(3, 1);
    EXPECT_EQ(job->getId(), 3);
    EXPECT_EQ(job->getJobName(), "");
    // The numbers 1 to 17 cover as many skills as kJobInts has sk columns, 904 to 920. Job 3 sets
    // none of them, so each reads as NULL.
    for (int skill = 1; skill <= 17; ++skill) {
        EXPECT_EQ(job->getSkill(skill), -1) << skill;
    }
    EXPECT_EQ(job->getEnabled(), -1);
    EXPECT_EQ(job->getSortBy(), -1);
}

TEST_F(CrewDataTest, EffectEveryColumnInItsField)
{
    KVEEffectModel* effect = m_db.readEffect(300);
    expectInts(effect, kEffectInts);
    expectTexts(effect, kEffectTexts);
}

// Effect 8 exists with NULL columns and effect 99 doesn't exist. The integers separate them, -1
// against 0, while the texts are empty in both.
TEST_F(CrewDataTest, EffectNullsAndMiss)
{
    KVEEffectModel* nulls = m_db.readEffect(8);
    EXPECT_EQ(nulls->getId(), 8);
    expectAllInts(nulls, kEffectInts, -1, "_id");
    expectAllTextsEmpty(nulls, kEffectTexts);

    KVEEffectModel* missing = m_db.readEffect(99);
    EXPECT_EQ(missing->getId(), -1);
    expectAllInts(missing, kEffectInts, 0, "_id");
    expectAllTextsEmpty(missing, kEffectTexts);
}

TEST_F(CrewDataTest, EffectsByIdsGiveEachNamedRowOnce)
{
    struct Case {
        // readEffectsByIds takes four ids, so a shorter request has to fill the spare places with
        // ids that match no row, such as -1 or 0.
        int ids[4];
        std::set<int> expected;
    };
    // A repeated id gives its row once, so 5 four times yields one effect. Unknown ids are skipped
    // without an error: 5, 7, -1 and 0 yield two effects.
    const std::vector<Case> cases = {
        {{5, 5, 5, 5}, {5}},
        {{5, 7, -1, 0}, {5, 7}},
        {{90, 91, -1, 0}, {}},
        {{0, 0, 0, 0}, {}},
        {{7, 1, 5, 1}, {1, 5, 7}},
        {{-1, -1, 8, -1}, {8}},
        {{300, 1, 5, 7}, {1, 5, 7, 300}},
    };
    for (const Case& c : cases) {
        sg::SGArray* effects = m_db.readEffectsByIds(c.ids[0], c.ids[1], c.ids[2], c.ids[3]);
        // When no id matches, the result is an empty array and not null.
        ASSERT_NE(effects, nullptr);
        // The count is needed beside the set: if 5 came back four times, effectIds would still
        // give {5}, but the count would be 4 instead of 1.
        EXPECT_EQ(effects->count(), c.expected.size());
        EXPECT_EQ(effectIds(effects), c.expected);
    }
}

TEST_F(CrewDataTest, EffectsByIdsFillEveryColumn)
{
    // Naming both ids twice also checks that repeats don't add rows. The loop tells the effects
    // apart by id, since the order of the result is not laid down here.
    sg::SGArray* effects = m_db.readEffectsByIds(300, 8, 300, 8);
    ASSERT_EQ(effects->count(), 2u);
    for (sg::SGObject* object : *effects) {
        auto* effect = static_cast<KVEEffectModel*>(object);
        if (effect->getId() == 300) {
            expectInts(effect, kEffectInts);
            expectTexts(effect, kEffectTexts);
        } else {
            // A NULL bonus reads -1, which lowers a sum of effects by one.
            expectAllInts(effect, kEffectInts, -1, "_id");
        }
    }
}

TEST_F(CrewDataTest, TraitHitNullsAndMiss)
{
    KVETraitModel* trait = m_db.readTrait(400);
    expectInts(trait, kTraitInts);
    expectTexts(trait, kTraitTexts);
    // The extra fields have no entry in kTraitInts. They stay 0 even when the row is found, where
    // a NULL column would read -1.
    EXPECT_EQ(trait->getExtra1(), 0);
    EXPECT_EQ(trait->getExtra12(), 0);

    KVETraitModel* nulls = m_db.readTrait(9);
    expectAllInts(nulls, kTraitInts, -1, "_id");
    expectAllTextsEmpty(nulls, kTraitTexts);
    EXPECT_EQ(nulls->getExtra6(), 0) << "no column fills the further fields";

    // Trait 4000 has no row: the id turns -1, but characterEffectId is 0, unlike the -1 that trait
    // 9 gives for its NULL.
    KVETraitModel* missing = m_db.readTrait(4000);
    EXPECT_EQ(missing->getId(), -1);
    EXPECT_EQ(missing->getTraitName(), "");
    EXPECT_EQ(missing->getCharacterEffectId(), 0);
}

TEST_F(CrewDataTest, TalentHitNullsAndMiss)
{
    KVETalentModel* talent = m_db.readTalent(500);
    expectInts(talent, kTalentInts);
    expectTexts(talent, kTalentTexts);

    // The row stores the number 2 in targetType, and the text getter must still give "2" instead
    // of an empty string.
    KVETalentModel* digits = m_db.readTalent(11);
    EXPECT_EQ(digits->getTargetType(), "2") << "a Type column read as text";
    EXPECT_EQ(digits->getTalentName(), "Digits");

    KVETalentModel* nulls = m_db.readTalent(12);
    expectAllInts(nulls, kTalentInts, -1, "_id");
    expectAllTextsEmpty(nulls, kTalentTexts);

    // A miss carries the id -1 too, so the id alone would not prove that nothing was found; the
    // zeros and empty texts do.
    KVETalentModel* missing = m_db.readTalent(-1);
    EXPECT_EQ(missing->getId(), -1);
    expectAllInts(missing, kTalentInts, 0, "_id");
    expectAllTextsEmpty(missing, kTalentTexts);
    EXPECT_EQ(missing->getCombatWeapon(), nullptr);
}

// Covers the two lookups that keep a prepared statement between calls: after closing they must
// throw instead of running a stale statement, and after reopening they must work again.
TEST_F(CrewDataTest, CachedStatementsRaiseOnAClosedReader)
{
    m_db.closeDatabase();
    // One pass per lookup, each with its own try, so an exception from the first doesn't keep the
    // second from being checked.
    for (int i = 0; i < 2; ++i) {
        try {
            // The casts to void give both branches of the conditional the same type; the calls
            // return unrelated pointer types that could not be combined.
            i == 0 ? (void)m_db.readCharacterLevelByXp(100, 1) : (void)m_db.readEffectsByIds(1, 5, 7, 8);
            // Reached just when the call above did not throw. It records the failure, and the loop
            // goes on.
            ADD_FAILURE() << "no exception";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), 1000);
        }
    }
    // readTalent is not one of the two lookups in the loop, yet it must also throw on a closed
    // reader.
    EXPECT_THROW(m_db.readTalent(500), CppSQLite3Exception);
    // Opened again, both statements are prepared anew and answer as before.
    m_db.openDatabase(false);
    // 100 xp is exactly the step to level 2 of type 1, row 2. The reopened reader is then closed
    // by TearDown as usual.
    EXPECT_EQ(m_db.readCharacterLevelByXp(100, 1)->getId(), 2);
    // Effects 1, 5, 7 and 8 all have rows, so four different ids give four effects.
    EXPECT_EQ(m_db.readEffectsByIds(1, 5, 7, 8)->count(), 4u);
}

}  // namespace
