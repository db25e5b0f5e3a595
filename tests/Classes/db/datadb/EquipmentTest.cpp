// Personal equipment read from the static data: by id, by kind and group,
// and whole equipment groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColumnChecks.h"
#include "DataDbFixtures.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "support/SGOwnRows.h"

namespace {

using namespace datadbtest;

// Weapon: every column holds a value of its own, so a column read into the wrong field shows.
const IntColumn<KVEWeaponModelBase> kWeaponInts[] = {
    {"_id", &KVEWeaponModelBase::getId, 600},
    {"weaponType", &KVEWeaponModelBase::getWeaponType, 601},
    {"damage", &KVEWeaponModelBase::getDamage, 602},
    {"damageDice", &KVEWeaponModelBase::getDamageDice, 603},
    {"parry", &KVEWeaponModelBase::getParry, 604},
    {"penetration", &KVEWeaponModelBase::getPenetration, 605},
    {"initScore", &KVEWeaponModelBase::getInitScore, 606},
    {"range", &KVEWeaponModelBase::getRange, 607},
    {"cost", &KVEWeaponModelBase::getCost, 608},
    {"autoBlock", &KVEWeaponModelBase::getAutoBlock, 609},
    {"mass", &KVEWeaponModelBase::getMass, 610},
    {"sound2", &KVEWeaponModelBase::getSound2, 613},
    {"groupId", &KVEWeaponModelBase::getGroupId, 614},
    {"sound", &KVEWeaponModelBase::getSound, 615},
    {"accuracy", &KVEWeaponModelBase::getAccuracy, 616},
    {"effectId", &KVEWeaponModelBase::getEffectId, 617},
    {"level", &KVEWeaponModelBase::getLevel, 619},
};
// The numbers in these texts are the ones kWeaponInts leaves out: 611, 612 and 618 complete the
// run from 600 to 619. A text read from a neighbouring column therefore shows both by its number
// and by the column name in front of it.
const TextColumn<KVEWeaponModelBase> kWeaponTexts[] = {
    {"pngPath", &KVEWeaponModelBase::getPngPath, "pngPath-611"},
    {"projectilePngPath", &KVEWeaponModelBase::getProjectilePngPath, "projectilePngPath-612"},
    {"weaponName", &KVEWeaponModelBase::getWeaponName, "weaponName-618"},
};
// The columns are listed by name, so the values do not depend on the column order of the table.
// The values repeat those in kWeaponInts and kWeaponTexts: a change to one has to be made in the
// other as well.
const char* kWeaponFullRow =
    "INSERT INTO Weapon (_id, weaponType, damage, damageDice, parry, penetration, initScore, range, cost, "
    "autoBlock, mass, pngPath, projectilePngPath, sound2, groupId, sound, accuracy, effectId, weaponName, "
    "level) VALUES (600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 'pngPath-611', "
    "'projectilePngPath-612', 613, 614, 615, 616, 617, 'weaponName-618', 619);";

// Armor: every column holds a value of its own, so a column read into the wrong field shows.
const IntColumn<KVEArmorModelBase> kArmorInts[] = {
    {"_id", &KVEArmorModelBase::getId, 700},
    {"armorType", &KVEArmorModelBase::getArmorType, 701},
    {"protection", &KVEArmorModelBase::getProtection, 702},
    {"absorption", &KVEArmorModelBase::getAbsorption, 703},
    {"hardness", &KVEArmorModelBase::getHardness, 704},
    {"dodge", &KVEArmorModelBase::getDodge, 705},
    {"initScore", &KVEArmorModelBase::getInitScore, 706},
    {"effectId", &KVEArmorModelBase::getEffectId, 707},
    {"cost", &KVEArmorModelBase::getCost, 708},
    {"groupId", &KVEArmorModelBase::getGroupId, 709},
    {"gearLevel", &KVEArmorModelBase::getGearLevel, 710},
};
// The texts take up the numbering where kArmorInts ends at 710, here 711 and 712.
const TextColumn<KVEArmorModelBase> kArmorTexts[] = {
    {"pngPath", &KVEArmorModelBase::getPngPath, "pngPath-711"},
    {"armorName", &KVEArmorModelBase::getArmorName, "armorName-712"},
};
// The row must agree value for value with kArmorInts and kArmorTexts. Its groupId of 709 keeps it
// out of groups 1 and 3, whose exact contents other tests compare.
const char* kArmorFullRow =
    "INSERT INTO Armor (_id, armorType, protection, absorption, hardness, dodge, initScore, effectId, "
    "cost, groupId, gearLevel, pngPath, armorName) VALUES (700, 701, 702, 703, 704, 705, 706, 707, 708, "
    "709, 710, 'pngPath-711', 'armorName-712');";

// Gear: every column holds a value of its own, so a column read into the wrong field shows.
const IntColumn<KVEGearModelBase> kGearInts[] = {
    {"_id", &KVEGearModelBase::getId, 800},
    {"level", &KVEGearModelBase::getLevel, 801},
    {"gearType", &KVEGearModelBase::getGearType, 802},
    {"effectId", &KVEGearModelBase::getEffectId, 803},
    {"cost", &KVEGearModelBase::getCost, 804},
    {"factionId", &KVEGearModelBase::getFactionId, 805},
    {"groupId", &KVEGearModelBase::getGroupId, 806},
};
// Numbers 807 and 808 follow on from the 806 that ends kGearInts, so no two gear columns share a
// value.
const TextColumn<KVEGearModelBase> kGearTexts[] = {
    {"pngPath", &KVEGearModelBase::getPngPath, "pngPath-807"},
    {"gearName", &KVEGearModelBase::getGearName, "gearName-808"},
};
// Expected by kGearInts and kGearTexts. The row sits in group 806, so the lists of groups 5, 6 and
// 7 are not affected by it.
const char* kGearFullRow =
    "INSERT INTO Gear (_id, level, gearType, effectId, cost, factionId, groupId, pngPath, gearName) "
    "VALUES (800, 801, 802, 803, 804, 805, 806, 'pngPath-807', 'gearName-808');";

// Group 3 holds every weapon kind, two of kind 6 and one without a kind;
// group 4 has no weapons. Gear of group 5 is stored out of level order.
const char* kEquipmentRows =
    "INSERT INTO Weapon (_id, weaponType, groupId, weaponName) VALUES (31, 6, 3, 'Knife'), (32, 1, 3, 'Sword'),"
    " (33, 2, 3, 'Rifle'), (34, 3, 3, 'Pistol'), (35, 4, 3, 'Carbine'), (36, 5, 3, 'Cannon'),"
    " (37, 6, 3, 'Dagger'), (38, NULL, 3, 'Oddity'), (39, 2, 1, 'Other Rifle');"
    "INSERT INTO Armor (_id, armorType, groupId, armorName) VALUES (41, 1, 3, 'Vest'), (42, 4, 3, 'Suit'),"
    " (43, 4, 3, 'Second Suit'), (44, 2, 1, 'Plate'), (45, 3, 1, 'Coat'), (46, NULL, 3, 'Rag');"
    "INSERT INTO Gear (_id, level, gearType, groupId, gearName) VALUES (51, 3, 1, 5, 'C'), (52, 1, 2, 5, 'A'),"
    " (53, NULL, 3, 5, 'Unlevelled'), (54, 2, 4, 5, 'B'), (55, 1, 1, 6, 'Elsewhere');";

// Fixture that gives a test a data file with the small equipment rows and the three full rows,
// already opened through m_db. A test may add rows or close the reader without touching the next
// one, since SetUp writes the file again.
class EquipmentTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first, then the file is written, and the reader opens it last: m_db
        // needs a finished file at dataPath().
        DataFolderTest::SetUp();
        // One SQL script makes all rows. The ids of the three full rows (600, 700, 800) and their
        // groups (614, 709, 806) lie far from those in kEquipmentRows, so both sets can share the
        // tables without changing each other's results.
        makeKeyedDataFile(dataPath(), std::string(kEquipmentRows) + kWeaponFullRow + kArmorFullRow + kGearFullRow,
                          kDataVersion);
        m_db.openDatabase(false);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the connection is closed before the base
        // class ends its part.
        m_db.closeDatabase();
        DataFolderTest::TearDown();
    }

    // Turns a result array into plain ids, so that one comparison checks the rows, their number
    // and their order. Model has to be the real type of the elements, because static_cast does not
    // check it, and rows must not be null.
    template <class Model>
    static std::vector<int> ids(sg::SGArray* rows)
    {
        std::vector<int> result;
        for (sg::SGObject* object : *rows) {
            result.push_back(static_cast<Model*>(object)->getId());
        }
        return result;
    }

    CCGDataDb m_db;
};

TEST_F(EquipmentTest, ByIdReadsEveryColumnIntoItsField)
{
    KVEWeaponModel* weapon = m_db.readWeapon(600);
    expectInts(weapon, kWeaponInts);
    expectTexts(weapon, kWeaponTexts);
    // Neither of these two values stands in the INSERT. The row leaves the extra value at 0, while
    // the owned count is 1.
    EXPECT_EQ(weapon->getExtra(), 0) << "not a column the reader fills";
    EXPECT_EQ(weapon->getOwnedCount(), 1);

    KVEArmorModel* armor = m_db.readArmor(700);
    expectInts(armor, kArmorInts);
    expectTexts(armor, kArmorTexts);
    EXPECT_EQ(armor->getExtra(), 0);

    KVEGearModel* gear = m_db.readGear(800);
    expectInts(gear, kGearInts);
    expectTexts(gear, kGearTexts);
}

TEST_F(EquipmentTest, NullColumnsReadMinusOneAndEmpty)
{
    // The rows are added through the reader's own connection, while it is open. Id 90 is free in
    // all three tables, and naming _id alone leaves the other columns NULL.
    sgtest::ownSql(*m_db.getDb(),
                   "INSERT INTO Weapon (_id) VALUES (90); INSERT INTO Armor (_id) VALUES (90);"
                   "INSERT INTO Gear (_id) VALUES (90);");
    KVEWeaponModel* weapon = m_db.readWeapon(90);
    EXPECT_EQ(weapon->getId(), 90);
    // The last argument names the one column that does not hold the common value: _id is 90 here,
    // the other integers are -1.
    expectAllInts(weapon, kWeaponInts, -1, "_id");
    expectAllTextsEmpty(weapon, kWeaponTexts);
    KVEArmorModel* armor = m_db.readArmor(90);
    expectAllInts(armor, kArmorInts, -1, "_id");
    expectAllTextsEmpty(armor, kArmorTexts);
    KVEGearModel* gear = m_db.readGear(90);
    expectAllInts(gear, kGearInts, -1, "_id");
    expectAllTextsEmpty(gear, kGearTexts);
}

// An empty slot (0) needs no query: it answers even on a closed reader.
// Any other id is looked up, so a missing one (-1) needs the connection.
TEST_F(EquipmentTest, MissesGiveTheNoRowModel)
{
    // Id 0 stands for an empty slot; -1 and 12345 are ids that no row has. The result has to be
    // the same for all three, and it is a model, not a null pointer, so a caller tells a miss by
    // its id of -1.
    for (int id : {0, -1, 12345}) {
        KVEWeaponModel* weapon = m_db.readWeapon(id);
        EXPECT_EQ(weapon->getId(), -1) << id;
        // A miss is not the same as a row of NULLs: here the id is -1 and the other integers are
        // 0, whereas the NULL row above keeps its id and has -1 in the others.
        expectAllInts(weapon, kWeaponInts, 0, "_id");
        expectAllTextsEmpty(weapon, kWeaponTexts);
        KVEArmorModel* armor = m_db.readArmor(id);
        EXPECT_EQ(armor->getId(), -1) << id;
        expectAllInts(armor, kArmorInts, 0, "_id");
        expectAllTextsEmpty(armor, kArmorTexts);
        KVEGearModel* gear = m_db.readGear(id);
        EXPECT_EQ(gear->getId(), -1) << id;
        expectAllInts(gear, kGearInts, 0, "_id");
        expectAllTextsEmpty(gear, kGearTexts);
    }

    // Closing the reader separates the two kinds of miss, which look alike while it is open.
    // TearDown closes it once more, so closeDatabase must also accept a reader that is already
    // closed.
    m_db.closeDatabase();
    EXPECT_EQ(m_db.readWeapon(0)->getId(), -1);
    EXPECT_EQ(m_db.readArmor(0)->getId(), -1);
    EXPECT_EQ(m_db.readGear(0)->getId(), -1);
    EXPECT_THROW(m_db.readWeapon(-1), CppSQLite3Exception);
    EXPECT_THROW(m_db.readArmor(-1), CppSQLite3Exception);
    EXPECT_THROW(m_db.readGear(-1), CppSQLite3Exception);
    // Group 3 does have weapons, yet the list reader raises an error on a closed reader and does
    // not pass off an empty array as an answer.
    EXPECT_THROW(m_db.readWeaponsByGroup(3), CppSQLite3Exception);
}

TEST_F(EquipmentTest, WeaponGroupsSplitByKindSix)
{
    // The two lists expected for one group: others from readWeaponsByGroup, kindSix from
    // readWeaponsByGroupOfTypeSix, both in the order of their ids.
    struct Case {
        int groupId;
        std::vector<int> others;
        std::vector<int> kindSix;
    };
    // Group 3 is made of ids 31 to 38. Ids 31 and 37 are of kind 6 and go to the second list, 32
    // to 36 have kinds 1 to 5 and go to the first. Group 1 has one weapon, of kind 2, so its
    // second list is empty.
    const std::vector<Case> cases = {
        {3, {32, 33, 34, 35, 36}, {31, 37}},  // the kind-less weapon is in neither list
        {1, {39}, {}},
        {4, {}, {}},
        {-1, {}, {}},
    };
    for (const Case& c : cases) {
        sg::SGArray* others = m_db.readWeaponsByGroup(c.groupId);
        sg::SGArray* kindSix = m_db.readWeaponsByGroupOfTypeSix(c.groupId);
        // Groups 4 and -1 have no weapons and must still give an array. The check also has to stop
        // the test here, because ids() dereferences the pointer.
        ASSERT_NE(others, nullptr);
        ASSERT_NE(kindSix, nullptr);
        EXPECT_EQ(ids<KVEWeaponModel>(others), c.others) << "group " << c.groupId;
        EXPECT_EQ(ids<KVEWeaponModel>(kindSix), c.kindSix) << "group " << c.groupId;
    }
    // Weapon 38, absent from both lists, can still be read by its id. Its NULL kind comes back as
    // -1, which is no kind used in these rows.
    KVEWeaponModel* oddity = m_db.readWeapon(38);
    EXPECT_EQ(oddity->getWeaponType(), -1);
    EXPECT_EQ(oddity->getWeaponName(), "Oddity");
}

TEST_F(EquipmentTest, OneWeaponByKindThenGroup)
{
    // One lookup by kind and group. An id of -1 with an empty name means that no row is expected.
    struct Case {
        int weaponType;
        int groupId;
        int id;
        const char* name;
    };
    // Kind 6 in group 3 matches both 31 and 37, and the lower id is expected. Kind 2 occurs in
    // groups 3 and 1 and gives 33 or 39, which shows that the group counts too. Kind 3 exists in
    // group 3 but not in group 1, so that pair finds nothing.
    const std::vector<Case> cases = {
        {1, 3, 32, "Sword"},    {2, 3, 33, "Rifle"},  {3, 3, 34, "Pistol"},       {4, 3, 35, "Carbine"},
        {5, 3, 36, "Cannon"},   {6, 3, 31, "Knife"},  {2, 1, 39, "Other Rifle"},  {3, 1, -1, ""},
        {3, 6, -1, ""},         // kind and group swapped: no group 6
        {7, 3, -1, ""},
    };
    for (const Case& c : cases) {
        // The kind is passed first and the group second, the other way round from the method's
        // name. Both are int, so the compiler accepts a swapped call; it just looks up a different
        // pair.
        KVEWeaponModel* weapon = m_db.readWeaponByGroupAndType(c.weaponType, c.groupId);
        EXPECT_EQ(weapon->getId(), c.id) << "kind " << c.weaponType << " group " << c.groupId;
        EXPECT_EQ(weapon->getWeaponName(), c.name);
        // On a miss the model holds 0 in these fields, not the values searched for, so they are
        // compared only when a row was found.
        if (c.id != -1) {
            EXPECT_EQ(weapon->getWeaponType(), c.weaponType);
            EXPECT_EQ(weapon->getGroupId(), c.groupId);
        }
    }
}

TEST_F(EquipmentTest, ArmourByGroupAndByKind)
{
    // Armour 46 has no kind but belongs in the list, for armour is selected by group alone here.
    // This differs from the weapon lists, which leave out the weapon without a kind.
    EXPECT_EQ(ids<KVEArmorModel>(m_db.readArmorsByGroup(3)), (std::vector<int>{41, 42, 43, 46}));
    EXPECT_EQ(ids<KVEArmorModel>(m_db.readArmorsByGroup(1)), (std::vector<int>{44, 45}));
    EXPECT_TRUE(ids<KVEArmorModel>(m_db.readArmorsByGroup(4)).empty());

    struct Case {
        int armorType;
        int groupId;
        int id;
    };
    // Kind 4 in group 3 matches 42 and 43, and the first one is expected. Group 1 holds kinds 2
    // and 3 but not 1, and group 4 has no armour, so these pairs give the model with id -1.
    const std::vector<Case> cases = {
        {1, 3, 41}, {4, 3, 42}, {2, 1, 44}, {3, 1, 45},
        {2, 3, -1},  // the automatic choice then falls back to kind 1
        {3, 4, -1}, {1, 1, -1},
    };
    for (const Case& c : cases) {
        // Here the arguments do follow the name, kind and then group.
        KVEArmorModel* armor = m_db.readArmorByTypeAndGroup(c.armorType, c.groupId);
        EXPECT_EQ(armor->getId(), c.id) << "kind " << c.armorType << " group " << c.groupId;
        if (c.id != -1) {
            EXPECT_EQ(armor->getArmorType(), c.armorType);
        }
    }
}

TEST_F(EquipmentTest, GearGroupsComeByLevelWithNullFirst)
{
    // The rows are stored as 51 to 54 with levels 3, 1, NULL and 2. Sorted by level this gives 53,
    // 52, 54, 51, as SQLite puts NULL before any number in ascending order.
    sg::SGArray* gear = m_db.readGearsByGroup(5);
    EXPECT_EQ(ids<KVEGearModel>(gear), (std::vector<int>{53, 52, 54, 51}));
    ASSERT_EQ(gear->count(), 4u);
    std::vector<int> levels;
    std::vector<int> kinds;
    for (sg::SGObject* object : *gear) {
        levels.push_back(static_cast<KVEGearModel*>(object)->getLevel());
        kinds.push_back(static_cast<KVEGearModel*>(object)->getGearType());
    }
    // The NULL level reads as -1, so the levels seen by a caller still rise from first to last.
    EXPECT_EQ(levels, (std::vector<int>{-1, 1, 2, 3}));
    // The kinds come out unsorted and all four are present: the list neither filters nor orders by
    // kind.
    EXPECT_EQ(kinds, (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(ids<KVEGearModel>(m_db.readGearsByGroup(6)), (std::vector<int>{55}));
    EXPECT_TRUE(ids<KVEGearModel>(m_db.readGearsByGroup(7)).empty());
}

}  // namespace
