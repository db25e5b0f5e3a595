// A crew member's equipment, effect sum and combat loadout, read from a small
// static data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/datadb/DataDbFixtures.h"
#include "Classes/db/datadb/DataRowsFixture.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"

namespace {

using namespace datadbtest;

// Group 3 has every weapon kind and armour of kinds 1, 2 and 4; group 4 only
// a kind-1 weapon and armour. 204 and 102 are the machine's loadout. Gear 52
// shares its effect with gear 50; weapon 10 carries an effect that never counts.
const char* kRows =
    "INSERT INTO Weapon (_id, weaponType, groupId, effectId) VALUES (31, 3, 3, 0), (32, 1, 3, 0), (33, 2, 3, 0),"
    " (34, 4, 3, 0), (35, 5, 3, 0), (36, 6, 3, 0), (61, 1, 4, 0), (204, 2, 0, 0), (10, 2, 0, 303);"
    "INSERT INTO Armor (_id, armorType, groupId, dodge, effectId) VALUES (41, 1, 3, 8, 0), (42, 4, 3, 0, 0),"
    " (43, 2, 3, 0, 0), (62, 1, 4, 8, 0), (102, 3, 0, 0, 0), (20, 2, 0, 0, 300);"
    "INSERT INTO Gear (_id, effectId) VALUES (50, 301), (51, 302), (52, 301);"
    "INSERT INTO Effect (_id, attStrength, attQuickness, stealthBonus, initBonus) VALUES (300, 2, 0, 0, 0),"
    " (301, 0, 1, 99, 0), (302, 0, 0, 0, 3), (303, 9, 9, 0, 9);"
    "INSERT INTO CharacterLevel (_id, xp, level, levelType) VALUES (1, 100, 2, 3), (2, 300, 3, 3), (3, 0, 2, 1);"
    "INSERT INTO Talent (_id, talentType, talentName) VALUES (18, 18, 'Slash'), (19, 19, 'Shoot'), (20, 20, 'Fire'),"
    " (308, 308, 'Blast'), (309, 309, 'Snipe'), (333, 333, 'Maul');";

// Writes kRows to a keyed data file and opens it before each test. Members are built in memory
// with plain ids, and the functions under test look those ids up through this reader.
class KVEGameCharacterEquipmentTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        makeKeyedDataFile(dataPath(), kRows, kDataVersion);
        data.openDatabase(false);
    }

    void TearDown() override
    {
        data.closeDatabase();
        DataFolderTest::TearDown();
    }

    // Makes a crew-combat talent that is not in the data file. Its id 900 matches no row, so in a
    // result list it can't be confused with a basic attack that the equipment added.
    static KVETalentModel* combatTalent(const char* skill, int minPos)
    {
        KVETalentModel* t = KVETalentModel::create();
        t->setId(900);
        t->setActionType(-1);
        t->setJobType(1);
        t->setSkillType(skill);
        t->setMinPos(minPos);
        return t;
    }

    // Keeps the list order, because the tests also check which attack comes first.
    static std::vector<int> ids(sg::SGArray* rows)
    {
        std::vector<int> result;
        for (sg::SGObject* object : *rows) {
            result.push_back(static_cast<KVETalentModel*>(object)->getId());
        }
        return result;
    }

    CCGDataDb data;
};

TEST_F(KVEGameCharacterEquipmentTest, LoadEquipmentReadsEveryRowAndStartsAnEmptySum)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setWeapon1Id(10);
    m->setArmorId(20);
    m->setMove1Id(50);
    m->setMove3Id(99);  // no such gear
    m->setLevel(2);
    m->setCrewTypeId(3);
    // Put there beforehand so that the 0 expected below proves that loading starts a new sum and
    // does not keep the old one.
    m->getEffectTotal()->setAttStrength(5);
    loadCrewEquipment(m, &data);

    EXPECT_EQ(m->getWeapon1()->getId(), 10);
    EXPECT_EQ(m->getWeapon2()->getId(), -1) << "an empty slot is a missing row, not null";
    EXPECT_EQ(m->getArmor()->getId(), 20);
    EXPECT_EQ(m->getGear1()->getId(), 50);
    EXPECT_EQ(m->getGear2()->getId(), -1);
    EXPECT_EQ(m->getGear3()->getId(), -1);
    // Crew type 3 picks the rows with levelType 3: level 2 needs 100 xp there, while the level 2
    // row of type 1 has 0. The next level's row holds 300.
    EXPECT_EQ(m->getLevelInfo()->getXp(), 100);
    EXPECT_EQ(m->getNextLevelInfo()->getXp(), 300);
    ASSERT_NE(m->getEffects(), nullptr);
    // Loading only makes the list. The effects themselves are gathered by sumCrewEffects, which
    // must run after it.
    EXPECT_EQ(m->getEffects()->count(), 0u);
    EXPECT_EQ(m->getEffectTotal()->getAttStrength(), 0);

    m->setLevel(3);
    loadCrewEquipment(m, &data);
    // The highest level has a next-level object too, with id -1, so a caller must check the id
    // before it uses the xp.
    EXPECT_EQ(m->getNextLevelInfo()->getId(), -1) << "no level 4";
}

TEST_F(KVEGameCharacterEquipmentTest, EffectTotalsSumGearAndArmourEffectsOnce)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setWeapon1Id(10);
    m->setArmorId(20);
    m->setMove1Id(50);
    m->setMove2Id(51);
    m->setMove3Id(52);
    m->setAttStrength(10);
    loadCrewEquipment(m, &data);
    sumCrewEffects(m, &data);

    // Armour 20 brings effect 300, gear 50 and 52 both bring 301, and gear 51 brings 302: four
    // references but three effects. Weapon 10 refers to 303, which is left out; with it the
    // strength sum would be 11 and not 2.
    EXPECT_EQ(m->getEffects()->count(), 3u);
    KVEEffectModel* total = m->getEffectTotal();
    EXPECT_EQ(total->getAttStrength(), 2);
    EXPECT_EQ(total->getAttQuickness(), 1) << "an effect held by two items counts once";
    EXPECT_EQ(total->getInitBonus(), 3);
    EXPECT_TRUE(total->getHasAutoBlock());
    // The getter returns the member's own 10 plus the 2 of the effect sum, so a caller must not
    // add the effects again.
    EXPECT_EQ(m->getAttStrength(), 12);

    // Built again, the sum starts over.
    sumCrewEffects(m, &data);
    EXPECT_EQ(m->getEffects()->count(), 3u);
    // Adding onto the earlier sum would give 6 here.
    EXPECT_EQ(m->getEffectTotal()->getInitBonus(), 3);

    KVEEffectModel* trait = data.readEffect(303);
    // Adds one effect on top of the finished sum: initiative goes from 3 to 12 and strength from
    // 12 to 21. Calling sumCrewEffects afterwards would start the sum over from the items.
    m->addCharacterEffect(trait);
    EXPECT_EQ(m->getEffects()->count(), 4u);
    EXPECT_EQ(m->getEffectTotal()->getInitBonus(), 12);
    EXPECT_EQ(m->getAttStrength(), 21);
}

TEST_F(KVEGameCharacterEquipmentTest, TalentWithItsOwnWeaponUsesThatRow)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    loadCrewEquipment(m, &data);
    KVETalentModel* t = KVETalentModel::create();
    t->setSkillType("SKILLS_MELEE");
    t->setWeapon(33);
    // The talent names weapon 33 itself, so the answer doesn't depend on the member, who carries
    // no weapon.
    KVEWeaponModel* own = weaponForTalent(m, t, &data);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getId(), 33);
    t->setWeapon(999);
    // Here a missing weapon is a null pointer and not a model with id -1 as in the equipment
    // slots, so callers must check the pointer.
    EXPECT_EQ(weaponForTalent(m, t, &data), nullptr);
}

TEST_F(KVEGameCharacterEquipmentTest, MachinesGetTheFixedLoadout)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setCharacterId(5);
    // The off-hand blade, the melee skill and group 3 would each lead to other equipment for a
    // human member. They are set to show that a machine ignores them.
    m->setWeapon2Id(36);
    m->setSkMelee(9);
    loadCrewEquipment(m, &data);
    sg::SGArray* talents = sg::SGArray::create();
    equipCombatDefaults(m, &data, talents, 3);
    EXPECT_EQ(m->getWeapon1()->getId(), 204);
    EXPECT_EQ(m->getWeapon2()->getId(), -1);
    // The id is cleared along with the weapon object, so loading the equipment again does not
    // bring weapon 36 back.
    EXPECT_EQ(m->getWeapon2Id(), 0);
    EXPECT_EQ(m->getArmor()->getId(), 102);
    // No basic attack is added for the fixed weapon, although 204 is of kind 2 and a carried
    // weapon of that kind brings talent 20.
    EXPECT_EQ(talents->count(), 0u);
}

TEST_F(KVEGameCharacterEquipmentTest, CombatDefaultsFromTheEquipmentGroup)
{
    // One member and the loadout expected for it. The light, heavy and melee numbers are totals
    // that include the job bonus; the two job fields say how much of the total is that bonus.
    struct Case {
        const char* name;
        int light;
        int heavy;
        int melee;
        int stealth;
        int evasion;
        int jobMelee;  // job bonus to melee (the job-weapon mark)
        int jobHeavy;
        int kind;      // characterId
        int job2;
        int preferred;
        // Beyond skills and position, the talents already in the list influence the choice of
        // weapons, so a case may supply one.
        const char* talentSkill;  // one crew-combat talent, or null
        int talentMinPos;
        int weapon1;
        int weapon2;
        int armor;
        std::vector<int> talents;  // ids after the call, first first
    };
    // The strongest skill leads: light 5 gives 31, melee 5 gives 32, heavy 5 gives 35, 33 or 34 by
    // position and job. A melee talent adds blade 36 to the pistol. Near-equal pairs mark the
    // limits: stealth 7 wears armour 42 but 6 wears 41, and a job fighter with evasion 1 wears 43
    // but with 2 wears 41.
    const Case cases[] = {
        {"pistol", 5, 1, 1, 0, 0, 0, 0, 1, 0, -1, nullptr, 0, 31, -1, 41, {19}},
        {"pistol and off-hand blade", 5, 1, 1, 0, 0, 0, 0, 1, 0, -1, "SKILLS_MELEE", 0, 31, 36, 41, {18, 19, 900}},
        {"blade", 1, 1, 5, 0, 0, 0, 0, 1, 0, -1, nullptr, 0, 32, -1, 41, {18}},
        {"vat-grown blade", 1, 1, 5, 0, 0, 0, 0, 4, 0, -1, nullptr, 0, 32, -1, 41, {333}},
        {"heavy in front", 1, 5, 1, 0, 0, 0, 0, 1, 0, 1, nullptr, 0, 35, -1, 41, {308}},
        {"heavy in the second rank", 1, 5, 1, 0, 0, 0, 0, 1, 0, -1, "SKILLS_RANGED", 2, 33, -1, 41, {20, 900}},
        {"sniper with a job bonus wears heavy armour", 1, 5, 1, 0, 0, 0, 1, 1, 7, 2, nullptr, 0, 34, -1, 43, {309}},
        {"sniper job without the bonus", 1, 5, 1, 0, 0, 0, 0, 1, 7, 2, nullptr, 0, 33, -1, 41, {20}},
        {"stealthy", 5, 1, 1, 7, 0, 0, 0, 1, 0, -1, nullptr, 0, 31, -1, 42, {19}},
        {"not stealthy enough", 5, 1, 1, 6, 0, 0, 0, 1, 0, -1, nullptr, 0, 31, -1, 41, {19}},
        {"heavy armour for a job fighter", 1, 1, 5, 0, 1, 1, 0, 1, 0, -1, nullptr, 0, 32, -1, 43, {18}},
        {"evasive job fighter", 1, 1, 5, 0, 2, 1, 0, 1, 0, -1, nullptr, 0, 32, -1, 41, {18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setCharacterId(c.kind);
        m->setSkLightFirearms(c.light);
        // The job's share is taken off the member's own skill so that the two add up to the total
        // in the table: melee 5 with a job bonus of 1 is stored as 4 and 1.
        m->setSkMelee(c.melee - c.jobMelee);
        m->setSkStealth(c.stealth);
        m->setSkEvasion(c.evasion);
        m->getJobSkills()->setSkMelee(c.jobMelee);
        m->getJobSkills()->setSkHeavyFirearms(c.jobHeavy);
        m->setSkHeavyFirearms(c.heavy - c.jobHeavy);
        m->setJobType2(c.job2);
        m->setPreferredPosition(c.preferred);
        // Has to come before equipCombatDefaults, which decides from the loaded rows whether a
        // slot is already filled.
        loadCrewEquipment(m, &data);
        sg::SGArray* talents = sg::SGArray::create();
        if (c.talentSkill != nullptr) {
            talents->addObject(combatTalent(c.talentSkill, c.talentMinPos));
        }
        // Changes both the member and the list passed in: basic attacks go to the front, ahead of
        // talents already there. With a pistol and an off-hand blade the list {900} becomes {18,
        // 19, 900}.
        equipCombatDefaults(m, &data, talents, 3);
        EXPECT_EQ(m->getWeapon1()->getId(), c.weapon1);
        EXPECT_EQ(m->getWeapon2()->getId(), c.weapon2);
        EXPECT_EQ(m->getArmor()->getId(), c.armor);
        EXPECT_EQ(ids(talents), c.talents);
    }
}

TEST_F(KVEGameCharacterEquipmentTest, CarriedWeaponsAndWornArmourStay)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setWeapon1Id(10);
    m->setWeapon2Id(36);
    m->setArmorId(20);
    // Melee 9 would pick blade 32 for an empty first slot, so weapon 10 staying shows that the
    // skill is only asked when nothing is carried.
    m->setSkMelee(9);
    loadCrewEquipment(m, &data);
    sg::SGArray* talents = sg::SGArray::create();
    equipCombatDefaults(m, &data, talents, 3);
    EXPECT_EQ(m->getWeapon1()->getId(), 10);
    EXPECT_EQ(m->getWeapon2()->getId(), 36);
    EXPECT_EQ(m->getArmor()->getId(), 20);
    // Weapon 10 is of kind 2 and brings 20, and the off-hand blade then puts 18 in front of it.
    EXPECT_EQ(ids(talents), (std::vector<int>{18, 20})) << "rifle attack, then the off-hand blade's first";
}

// Gear columns never written (read as -1) or naming no row hold nothing: the
// member is armed and armoured from the group and gets its basic attack.
TEST_F(KVEGameCharacterEquipmentTest, GearColumnsThatHoldNothingAreFilledFromTheGroup)
{
    // Neither id has a row, so both load as a model with id -1. The slot counts as empty by that
    // row and not by its stored id, which is not 0 in either case.
    for (int id : {-1, 999}) {
        SCOPED_TRACE(id);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setWeapon1Id(id);
        m->setWeapon2Id(id);
        m->setArmorId(id);
        m->setSkLightFirearms(5);
        loadCrewEquipment(m, &data);
        sg::SGArray* talents = sg::SGArray::create();
        equipCombatDefaults(m, &data, talents, 3);
        EXPECT_EQ(m->getWeapon1()->getId(), 31);
        EXPECT_EQ(m->getArmor()->getId(), 41);
        EXPECT_EQ(ids(talents), (std::vector<int>{19}));
    }
}

TEST_F(KVEGameCharacterEquipmentTest, GroupWithoutSpecialArmourFallsBackToKindOne)
{
    KVEGameCharacterModel* m = KVEGameCharacterModel::create();
    m->setSkMelee(5);
    // Far above the 7 that is enough for stealth armour in group 3. Group 4 has no armour of kind
    // 4, so the member gets 62 and is not left unarmoured.
    m->setSkStealth(20);
    loadCrewEquipment(m, &data);
    sg::SGArray* talents = sg::SGArray::create();
    equipCombatDefaults(m, &data, talents, 4);
    EXPECT_EQ(m->getWeapon1()->getId(), 61);
    EXPECT_EQ(m->getArmor()->getId(), 62);
}

}  // namespace

namespace {

// Reads the game's own data, so these tests fail when a row that the crew code relies on is
// removed or changed.
class ShippedCrewRowsTest : public datadbtest::DataRowsTest {};

// The rows the crew rules name by id are in the data the game ships.
TEST_F(ShippedCrewRowsTest, ShippedDataHoldsTheRowsTheCrewRulesName)
{
    openShipped();
    // The ids that the loadout rules add as basic attacks. A missing one would come back as a
    // model with id -1 and put an unusable talent in a member's list.
    for (int talent : {18, 19, 20, 308, 309, 333}) {
        EXPECT_EQ(m_db.readTalent(talent)->getId(), talent);
    }
    EXPECT_EQ(m_db.readWeapon(204)->getId(), 204);
    EXPECT_EQ(m_db.readArmor(102)->getId(), 102);
    KVEEffectModel* penalty = m_db.readEffect(KVEEffectModel::kInitiativePenaltyEffect);
    EXPECT_EQ(penalty->getDescription(false), "Suffer Initiative Penalty next Turn (due to -10 spend)");

    KVEGameCharacterModel* machine = KVEGameCharacterModel::create();
    machine->setCharacterId(KVEGameCharacterModel::kMachine);
    loadCrewEquipment(machine, &m_db);
    sg::SGArray* talents = sg::SGArray::create();
    // Group 1 is passed, but a machine's loadout does not depend on the group.
    equipCombatDefaults(machine, &m_db, talents, 1);
    EXPECT_EQ(machine->getWeapon1()->getId(), 204);
    EXPECT_EQ(machine->getArmor()->getId(), 102);
}

// A new hand of each job, holding only that job's first rank and armed from
// the default locker by the automatic choice, carries a weapon that its
// basic attack and every first-rank crew-combat talent of its job can be
// used with, whichever slot it prefers (the front ranks are given other
// weapons than the back).
TEST_F(ShippedCrewRowsTest, ANewHandOfEveryJobIsArmedForItsOwnAttacks)
{
    openShipped();
    CppSQLite3DB* db = m_db.getDb();
    CppSQLite3Buffer sql;
    int hands = 0;
    // The query and the loops inside it share one connection. Each inner query has a statement of
    // its own, so the outer row stays valid while they run.
    for (CppSQLite3Query job = db->execQuery(
             "SELECT jobType, skLightFirearms, skHeavyFirearms, skMelee FROM Job WHERE jobLevel = 1;");
         !job.eof(); job.nextRow()) {
        const int jobType = job.getIntField(0);
        std::vector<int> jobTalents;
        for (CppSQLite3Query t = db->execQuery(sql.format(
                 "SELECT _id FROM Talent WHERE jobType = %d AND jobLevel <= 1 AND actionType = -1;", jobType));
             !t.eof(); t.nextRow()) {
            // Only the ids are kept, because each preferred slot below needs a fresh list of
            // talents to be changed by equipCombatDefaults.
            jobTalents.push_back(t.getIntField(0));
        }
        // The position can change which heavy weapon is chosen, so each job is tried with all four
        // values and a new member each time.
        for (int preferred = 0; preferred <= 3; ++preferred) {
            SCOPED_TRACE("job " + std::to_string(jobType) + ", preferring slot " + std::to_string(preferred));
            KVEGameCharacterModel* hand = KVEGameCharacterModel::create();
            hand->setCharacterId(1);
            hand->setJobType(jobType);
            // Columns 1 to 3 follow the order of the SELECT. They go into the job skills and the
            // member's own skills stay unset, so the choice rests on the job alone.
            hand->getJobSkills()->setSkLightFirearms(job.getIntField(1));
            hand->getJobSkills()->setSkHeavyFirearms(job.getIntField(2));
            hand->getJobSkills()->setSkMelee(job.getIntField(3));
            hand->setPreferredPosition(preferred);
            loadCrewEquipment(hand, &m_db);
            sg::SGArray* talents = sg::SGArray::create();
            for (int id : jobTalents) {
                talents->addObject(m_db.readTalent(id));
            }
            equipCombatDefaults(hand, &m_db, talents, 0);
            // The slot holds a model even when it is empty, so the id is checked. Stopping here
            // keeps the checks below from blaming the talents for a missing weapon.
            ASSERT_NE(hand->getWeapon1()->getId(), -1) << "armed from the locker";
            int attacks = 0;
            for (sg::SGObject* object : *talents) {
                auto* talent = static_cast<KVETalentModel*>(object);
                // Talents that don't use a weapon have nothing to match and would only distort the
                // count.
                if (!talent->isWeaponBased()) {
                    continue;
                }
                ++attacks;
                // A null result means that neither the carried weapons nor a weapon of the
                // talent's own fits, so the hand could not use that attack.
                EXPECT_NE(weaponForTalent(hand, talent, &m_db), nullptr)
                    << talent->getTalentName() << " (" << talent->getSkillType() << ") with "
                    << hand->getWeapon1()->getWeaponName() << " of kind " << hand->getWeapon1()->getWeaponType();
            }
            EXPECT_GT(attacks, 0) << "the weapon brings its basic attack";
            ++hands;
        }
    }
    // Shows that the Job table gave at least one first-rank row; otherwise the loops would pass
    // without testing anything.
    EXPECT_GT(hands, 0);
}

// Whatever weapon a hand carries, the basic attack that weapon brings can be
// used with it and costs some initiative: an attack that costs none would
// let its user act for ever.
TEST_F(ShippedCrewRowsTest, EveryWeaponServesTheAttackItBringsAtSomeCost)
{
    openShipped();
    int weapons = 0;
    // Kind 6 is the off-hand blade, which does not go in the first slot and is checked separately
    // below.
    for (CppSQLite3Query row = m_db.getDb()->execQuery("SELECT _id FROM Weapon WHERE weaponType BETWEEN 1 AND 5;");
         !row.eof(); row.nextRow()) {
        KVEWeaponModel* carried = m_db.readWeapon(row.getIntField(0));
        SCOPED_TRACE(carried->getWeaponName() + " of kind " + std::to_string(carried->getWeaponType()));
        KVEGameCharacterModel* hand = KVEGameCharacterModel::create();
        hand->setCharacterId(1);
        // Filling the slot by hand skips the automatic choice, so weapons that no job would be
        // given are covered as well.
        hand->setWeapon1Id(carried->getId());
        loadCrewEquipment(hand, &m_db);
        sg::SGArray* talents = sg::SGArray::create();
        equipCombatDefaults(hand, &m_db, talents, 0);
        ASSERT_EQ(hand->getWeapon1()->getId(), carried->getId()) << "a carried weapon stays";
        // The list starts empty, so the single entry must be the basic attack that this weapon
        // brought.
        ASSERT_EQ(talents->count(), 1u) << "the weapon brings one attack";
        auto* attack = static_cast<KVETalentModel*>(talents->objectAtIndex(0));
        EXPECT_TRUE(attack->isWeaponBased()) << attack->getTalentName();
        // Compares pointers: the attack must use the very object in the first slot, not another
        // copy of the same row.
        EXPECT_EQ(weaponForTalent(hand, attack, &m_db), hand->getWeapon1())
            << attack->getTalentName() << " (" << attack->getSkillType() << ")";
        // The cost is worked out for the weapon passed in, so each weapon is checked and not just
        // the talent.
        EXPECT_GE(attack->getInitiativeCost(carried), 1) << attack->getTalentName();
        ++weapons;
    }
    EXPECT_GT(weapons, 0);
    // An off-hand blade brings the blade's strike, paid with its own
    // initiative.
    for (CppSQLite3Query row = m_db.getDb()->execQuery("SELECT _id FROM Weapon WHERE weaponType = 6;"); !row.eof();
         row.nextRow()) {
        KVEWeaponModel* blade = m_db.readWeapon(row.getIntField(0));
        // Talent 18 is the strike that an off-hand blade adds to the list, so its cost is taken
        // with the blade and not with the weapon in the first slot.
        EXPECT_GE(m_db.readTalent(18)->getInitiativeCost(blade), 1) << blade->getWeaponName();
    }
}

}  // namespace
