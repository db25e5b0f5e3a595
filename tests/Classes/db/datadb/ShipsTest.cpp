// Hull designs, their default fittings, and ship weapons, effects and drives
// read from the static data.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DataDbFixtures.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "support/SGOwnRows.h"

namespace {

using namespace datadbtest;

// Pairs a column name, as it stands in SQL, with the getter that must return that column. The
// getter is a pointer to a const member function, so one loop can insert and check a whole table
// without naming each field. The lists below take the pointers from the Base classes; C++ converts
// them to pointers of the derived model.
template <class Model>
struct IntColumn {
    const char* name;
    int (Model::*get)() const;
};

// The text twin of IntColumn. It is a separate type because the getter's return type is part of
// the member pointer's type, so both kinds cannot share one list.
template <class Model>
struct TextColumn {
    const char* name;
    std::string (Model::*get)() const;
};

// Every column of a table but _id, integers and texts apart.
template <class Model>
struct Columns {
    // The position k in this list decides the test value 100 + k. Writer and checker walk the same
    // list, so its order need not follow the table's.
    std::vector<IntColumn<Model>> ints;
    // Order does not matter here: a text's test value is its own column name.
    std::vector<TextColumn<Model>> texts;
};

// Built once on the first call and then shared by reference. A column added to the table is tested
// only once it is listed here too. With this order the full row holds startShipCost 100, shipCost
// 101 and so on up to largeSlots 117.
const Columns<KVEShipTypeModel>& shipTypeColumns()
{
    static const Columns<KVEShipTypeModel> columns = {
        {
            {"startShipCost", &KVEShipTypeModelBase::getStartShipCost},
            {"shipCost", &KVEShipTypeModelBase::getShipCost},
            {"hullPoints", &KVEShipTypeModelBase::getHullPoints},
            {"baseArmor", &KVEShipTypeModelBase::getBaseArmor},
            {"baseDeflection", &KVEShipTypeModelBase::getBaseDeflection},
            {"baseMass", &KVEShipTypeModelBase::getBaseMass},
            {"baseFuel", &KVEShipTypeModelBase::getBaseFuel},
            {"maxOfficer", &KVEShipTypeModelBase::getMaxOfficer},
            {"maxLifeSupport", &KVEShipTypeModelBase::getMaxLifeSupport},
            {"maxCraft", &KVEShipTypeModelBase::getMaxCraft},
            {"maxCraftDefense", &KVEShipTypeModelBase::getMaxCraftDefense},
            {"startingShip", &KVEShipTypeModelBase::getStartingShip},
            {"factionId", &KVEShipTypeModelBase::getFactionId},
            {"gameState", &KVEShipTypeModelBase::getGameState},
            {"unlockId", &KVEShipTypeModelBase::getUnlockId},
            {"smallSlots", &KVEShipTypeModelBase::getSmallSlots},
            {"mediumSlots", &KVEShipTypeModelBase::getMediumSlots},
            {"largeSlots", &KVEShipTypeModelBase::getLargeSlots},
        },
        {
            {"shipTypeName", &KVEShipTypeModelBase::getShipTypeName},
            {"shipTypeTagline", &KVEShipTypeModelBase::getShipTypeTagline},
            {"shipTypeDesc", &KVEShipTypeModelBase::getShipTypeDesc},
            {"skeletonDataFile", &KVEShipTypeModelBase::getSkeletonDataFile},
            {"atlasFile", &KVEShipTypeModelBase::getAtlasFile},
            {"skinName", &KVEShipTypeModelBase::getSkinName},
            {"skinGroup", &KVEShipTypeModelBase::getSkinGroup},
        },
    };
    return columns;
}

// The neighbours sound2, ap and sound get 107, 108 and 109 in the full row, so a reader that
// shifts or swaps them fails by name.
const Columns<KVEShipWeaponModel>& shipWeaponColumns()
{
    static const Columns<KVEShipWeaponModel> columns = {
        {
            {"weaponType", &KVEShipWeaponModelBase::getWeaponType},
            {"damage", &KVEShipWeaponModelBase::getDamage},
            {"damageDice", &KVEShipWeaponModelBase::getDamageDice},
            {"winTies", &KVEShipWeaponModelBase::getWinTies},
            {"baseToHitCraft", &KVEShipWeaponModelBase::getBaseToHitCraft},
            {"range", &KVEShipWeaponModelBase::getRange},
            {"attackType", &KVEShipWeaponModelBase::getAttackType},
            {"sound2", &KVEShipWeaponModelBase::getSound2},
            {"ap", &KVEShipWeaponModelBase::getAp},
            {"sound", &KVEShipWeaponModelBase::getSound},
            {"accuracy", &KVEShipWeaponModelBase::getAccuracy},
            {"priority", &KVEShipWeaponModelBase::getPriority},
            {"level", &KVEShipWeaponModelBase::getLevel},
            {"critChance", &KVEShipWeaponModelBase::getCritChance},
            {"effectChance", &KVEShipWeaponModelBase::getEffectChance},
            {"radDamage", &KVEShipWeaponModelBase::getRadDamage},
            {"voidDamage", &KVEShipWeaponModelBase::getVoidDamage},
        },
        {
            {"pngPath", &KVEShipWeaponModelBase::getPngPath},
            {"hudPngPath", &KVEShipWeaponModelBase::getHudPngPath},
            {"weaponName", &KVEShipWeaponModelBase::getWeaponName},
        },
    };
    return columns;
}

// The longest list: effectType holds 100 and explorer, the last integer, holds 132. hullPoints,
// radDamage, voidDamage and pngPath also name columns of other tables, but each pointer here
// belongs to the effect model.
const Columns<KVEShipEffectModel>& shipEffectColumns()
{
    static const Columns<KVEShipEffectModel> columns = {
        {
            {"effectType", &KVEShipEffectModelBase::getEffectType},
            {"boardingBonus", &KVEShipEffectModelBase::getBoardingBonus},
            {"rangedAttackBonus", &KVEShipEffectModelBase::getRangedAttackBonus},
            {"damageBonus", &KVEShipEffectModelBase::getDamageBonus},
            {"craftDamageBonus", &KVEShipEffectModelBase::getCraftDamageBonus},
            {"critBonus", &KVEShipEffectModelBase::getCritBonus},
            {"defensiveBonus", &KVEShipEffectModelBase::getDefensiveBonus},
            {"armorBonus", &KVEShipEffectModelBase::getArmorBonus},
            {"deflectionBonus", &KVEShipEffectModelBase::getDeflectionBonus},
            {"reactorBonus", &KVEShipEffectModelBase::getReactorBonus},
            {"moveBonus", &KVEShipEffectModelBase::getMoveBonus},
            {"craftAttackBonus", &KVEShipEffectModelBase::getCraftAttackBonus},
            {"craftDefenseBonus", &KVEShipEffectModelBase::getCraftDefenseBonus},
            {"craftMoveStatus", &KVEShipEffectModelBase::getCraftMoveStatus},
            {"radDamage", &KVEShipEffectModelBase::getRadDamage},
            {"voidDamage", &KVEShipEffectModelBase::getVoidDamage},
            {"dotComponent", &KVEShipEffectModelBase::getDotComponent},
            {"dotCrew", &KVEShipEffectModelBase::getDotCrew},
            {"dotMorale", &KVEShipEffectModelBase::getDotMorale},
            {"radRes", &KVEShipEffectModelBase::getRadRes},
            {"voidRes", &KVEShipEffectModelBase::getVoidRes},
            {"initBonus", &KVEShipEffectModelBase::getInitBonus},
            {"targetRule", &KVEShipEffectModelBase::getTargetRule},
            {"escapeBonus", &KVEShipEffectModelBase::getEscapeBonus},
            {"cloakBonus", &KVEShipEffectModelBase::getCloakBonus},
            {"hullPoints", &KVEShipEffectModelBase::getHullPoints},
            {"jumpTime", &KVEShipEffectModelBase::getJumpTime},
            {"engineSafety", &KVEShipEffectModelBase::getEngineSafety},
            {"patrol", &KVEShipEffectModelBase::getPatrol},
            {"blockade", &KVEShipEffectModelBase::getBlockade},
            {"spy", &KVEShipEffectModelBase::getSpy},
            {"salvage", &KVEShipEffectModelBase::getSalvage},
            {"explorer", &KVEShipEffectModelBase::getExplorer},
        },
        {
            {"effectName", &KVEShipEffectModelBase::getEffectName},
            {"effectDesc", &KVEShipEffectModelBase::getEffectDesc},
            {"pngPath", &KVEShipEffectModelBase::getPngPath},
        },
    };
    return columns;
}

// Eight integers, 100 to 107, and three texts. The drive's own id is left out because the by-id
// check compares it separately.
const Columns<KVEShipEngineModel>& shipEngineColumns()
{
    static const Columns<KVEShipEngineModel> columns = {
        {
            {"actionPoints", &KVEShipEngineModelBase::getActionPoints},
            {"moveCost", &KVEShipEngineModelBase::getMoveCost},
            {"shipSpeed", &KVEShipEngineModelBase::getShipSpeed},
            {"shipAgile", &KVEShipEngineModelBase::getShipAgile},
            {"mapFuelCost", &KVEShipEngineModelBase::getMapFuelCost},
            {"combatFuelCost", &KVEShipEngineModelBase::getCombatFuelCost},
            {"designMass", &KVEShipEngineModelBase::getDesignMass},
            {"safetyRating", &KVEShipEngineModelBase::getSafetyRating},
        },
        {
            {"pngPath", &KVEShipEngineModelBase::getPngPath},
            {"description", &KVEShipEngineModelBase::getDescription},
            {"name", &KVEShipEngineModelBase::getName},
        },
    };
    return columns;
}

// The columns a hull summary gathers from its default components. The position j is shared by
// componentSql, which writes factor * (j + 1), and by the tests, which expect the total by the
// same formula. shipEngineId and driveMass keep their places in the count though their values are
// set apart, so installValue after them still has j = 20. skPilot must stay first: one test
// expects its bare factor.
const std::vector<IntColumn<KVEShipComponentModel>>& summedColumns()
{
    static const std::vector<IntColumn<KVEShipComponentModel>> columns = {
        {"skPilot", &KVEShipComponentModelBase::getSkPilot},
        {"skShipOps", &KVEShipComponentModelBase::getSkShipOps},
        {"skGunnery", &KVEShipComponentModelBase::getSkGunnery},
        {"skElectronics", &KVEShipComponentModelBase::getSkElectronics},
        {"skNavigation", &KVEShipComponentModelBase::getSkNavigation},
        {"skExplorer", &KVEShipComponentModelBase::getSkExplorer},
        {"holdsCargo", &KVEShipComponentModelBase::getHoldsCargo},
        {"holdsCrew", &KVEShipComponentModelBase::getHoldsCrew},
        {"holdsOfficer", &KVEShipComponentModelBase::getHoldsOfficer},
        {"jumpCost", &KVEShipComponentModelBase::getJumpCost},
        {"armorBonus", &KVEShipComponentModelBase::getArmorBonus},
        {"fuelBonus", &KVEShipComponentModelBase::getFuelBonus},
        {"holdsGuest", &KVEShipComponentModelBase::getHoldsGuest},
        {"holdsPrisoner", &KVEShipComponentModelBase::getHoldsPrisoner},
        {"holdsCraft", &KVEShipComponentModelBase::getHoldsCraft},
        {"medicalRating", &KVEShipComponentModelBase::getMedicalRating},
        {"deflectionBonus", &KVEShipComponentModelBase::getDeflectionBonus},
        {"mass", &KVEShipComponentModelBase::getMass},
        {"shipEngineId", &KVEShipComponentModelBase::getShipEngineId},
        {"driveMass", &KVEShipComponentModelBase::getDriveMass},
        {"installValue", &KVEShipComponentModelBase::getInstallValue},
        {"signature", &KVEShipComponentModelBase::getSignature},
    };
    return columns;
}

// A row of the table whose every column holds a value of its own: integer k
// holds 100 + k, a text holds its column's name. Reading it back column by
// column shows any column filled from the wrong place.
template <class Model>
std::string fullRowSql(const char* table, int id, const Columns<Model>& columns)
{
    // The two strings grow in step, one name and one value per column, so the n-th value belongs
    // to the n-th name.
    std::string names = "_id";
    std::string values = std::to_string(id);
    for (size_t k = 0; k < columns.ints.size(); ++k) {
        names += std::string(", ") + columns.ints[k].name;
        // Starting at 100 keeps the values away from -1 and 0, which mean NULL and untouched, and
        // from the row ids 7 and 8.
        values += ", " + std::to_string(100 + k);
    }
    for (const auto& text : columns.texts) {
        names += std::string(", ") + text.name;
        // The text goes between single quotes without escaping, so a column name must not contain
        // a quote.
        values += std::string(", '") + text.name + "'";
    }
    return std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + values + ");";
}

// Row ids for the by-id checks. They differ from each other and from every 100 + k value, so an id
// that lands in another column, or the reverse, shows. No fixture row is inserted under
// kMissingRow.
constexpr int kFullRow = 7;
constexpr int kNullRow = 8;
constexpr int kMissingRow = 999;

template <class Model>
std::string readerRowsSql(const char* table, const Columns<Model>& columns)
{
    // Gives two complete statements, each ending in a semicolon, so the results for several tables
    // can be joined into one script. The second row names only _id, which leaves the other listed
    // columns NULL.
    return fullRowSql(table, kFullRow, columns) + "INSERT INTO " + table + " (_id) VALUES (" +
           std::to_string(kNullRow) + ");";
}

// A hit reads every column; a NULL reads -1 or ""; a miss gives _id -1 and
// leaves every other column as created.
template <class Model, class Read>
void expectByIdReader(const Columns<Model>& columns, Read read)
{
    // Four cases: the full row, the row of NULLs, an id with no row, and the negative id. nullInt
    // is the integer expected when the row is not full: -1 after reading a NULL, but 0 after a
    // miss, where no column was read at all. That difference lets a caller tell an empty column
    // from an absent row.
    const struct {
        int id;
        int expectedId;
        bool full;
        int nullInt;
    } cases[] = {{kFullRow, kFullRow, true, 0}, {kNullRow, kNullRow, false, -1}, {kMissingRow, -1, false, 0},
                 {-1, -1, false, 0}};
    for (const auto& c : cases) {
        Model* model = read(c.id);
        // A fatal assertion leaves only this helper, so the calling test still goes on to its next
        // table.
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getId(), c.expectedId) << "id " << c.id;
        for (size_t k = 0; k < columns.ints.size(); ++k) {
            // k is unsigned and the getter returns int; the cast keeps both sides of the
            // comparison signed, which matters for the -1 case.
            EXPECT_EQ((model->*columns.ints[k].get)(), c.full ? static_cast<int>(100 + k) : c.nullInt)
                << "id " << c.id << " " << columns.ints[k].name;
        }
        for (const auto& text : columns.texts) {
            // Texts do not tell a NULL from a miss: both read as an empty string.
            EXPECT_EQ((model->*text.get)(), c.full ? text.name : "") << "id " << c.id << " " << text.name;
        }
    }
}

// Summary fixture: in component f, summed column j holds f * (j + 1); the
// engine and drive mass, which are maxima, are set apart. Every column the
// summary takes as a constant holds something else in the rows.
std::string componentSql(int id, int factor, int engine, int driveMass)
{
    // These columns are not summed. Their values differ from what the summary must return for
    // them, so a value leaking from a component row is caught; installCost is 999, for example,
    // where the summary must say 0.
    std::string names = "_id, componentSize, componentType, componentName, componentDesc, componentLevel, "
                        "shipWeaponId, shipEffectId, installCost, installTime, subType, sortPriority, gameState, "
                        "unlockId";
    std::string values = std::to_string(id) + ", 2, 4, 'Part', 'Desc', 3, 4, 5, 999, 50, 6, 7, 8, 9";
    const auto& summed = summedColumns();
    for (size_t j = 0; j < summed.size(); ++j) {
        const std::string name = summed[j].name;
        // With factor 10, skGunnery at j = 2 becomes 30, while shipEngineId and driveMass take the
        // arguments as given.
        const int value = name == "shipEngineId" ? engine : name == "driveMass" ? driveMass : factor * int(j + 1);
        names += ", " + name;
        values += ", " + std::to_string(value);
    }
    return "INSERT INTO ShipComponent (" + names + ") VALUES (" + values + ");";
}

std::string summaryRowsSql()
{
    // The factors 1, 10 and 100 make each total show which parts were counted: 111 is all three
    // once, 102 is the first twice and the third once. The greatest engine id and drive mass sit
    // in the middle component, so taking the first or the last row instead of the maximum gives a
    // wrong answer.
    std::string sql = componentSql(10, 1, 0, 100) + componentSql(11, 10, 5, 300) + componentSql(12, 100, 3, 200);
    // Hull 1: 10, 11, 12 and a component no row has. Hull 2: 10 twice and 12.
    // Hull 3 has no compartment.
    sql += "INSERT INTO ShipType (_id, shipTypeName) VALUES (1, 'One'), (2, 'Two'), (3, 'Three');"
           "INSERT INTO ShipDataCompartment (_id, shipId, tmxId, defaultComponent) VALUES "
           "(1, 1, 1, 10), (2, 1, 2, 11), (3, 1, 3, 12), (4, 1, 4, 999), (5, 2, 1, 10), (6, 2, 2, 10), "
           "(7, 2, 3, 12);";
    return sql;
}

// Lists fixture: startingShip 1 is in both lists, 2 or more in the buyable
// list only, 0 and NULL in neither.
const char* kListRows =
    "INSERT INTO ShipType (_id, shipTypeName, startingShip, shipCost, baseMass, unlockId) VALUES "
    "(1, 'Alpha', 1, 100, 50, -1), (2, 'Bravo', 1, 100, 30, 7), (3, 'Charlie', 2, 10, 40, 8), "
    "(4, 'Delta', 0, 5, 10, -1), (5, 'Echo', NULL, 1, 5, -1), (6, 'Foxtrot', 3, 1, 60, NULL), "
    "(7, 'Golf', 1, 50, 70, 0);";

// Keeps the order of the array, so comparing the result also checks the reader's sorting. The cast
// is unchecked: the array must hold ship types only.
std::vector<int> idsOf(sg::SGArray* types)
{
    std::vector<int> ids;
    for (sg::SGObject* object : *types) {
        ids.push_back(static_cast<KVEShipTypeModel*>(object)->getId());
    }
    return ids;
}

// Each test writes its own rows through openWith, or opens the shipped data directly. Googletest
// makes a new fixture object per test, so no open database or prepared statement carries over from
// one test to the next.
class ShipTableTest : public DataFolderTest {
protected:
    void TearDown() override
    {
        // Closed before the base class tears down, so no handle is still open on the data file at
        // that point. Googletest runs this after a failed assertion too.
        m_db.closeDatabase();
        DataFolderTest::TearDown();
    }

    void openWith(const std::string& sql)
    {
        // The file has to be in place before the open, because openDatabase takes the shipped copy
        // when it finds no data file, and the test would then read real rows instead of its own.
        makeKeyedDataFile(dataPath(), sql, kDataVersion);
        m_db.openDatabase(false);
    }

    CCGDataDb m_db;
};

TEST_F(ShipTableTest, ByIdReadersReadEveryColumnNullsAndMisses)
{
    // All four tables go into one file and are read through one open database, so a reader that
    // queries another table is caught as well.
    openWith(readerRowsSql("ShipType", shipTypeColumns()) + readerRowsSql("ShipWeapon", shipWeaponColumns()) +
             readerRowsSql("ShipEffect", shipEffectColumns()) + readerRowsSql("ShipEngine", shipEngineColumns()));
    {
        // The braces end the trace with the block; without them a failure in a later table would
        // carry the names of the earlier ones too.
        SCOPED_TRACE("ShipType");
        // The lambda binds the reader to m_db; the model type is deduced from the column list, so
        // list and reader have to belong to the same table.
        expectByIdReader(shipTypeColumns(), [&](int id) { return m_db.readShipType(id); });
    }
    {
        SCOPED_TRACE("ShipWeapon");
        expectByIdReader(shipWeaponColumns(), [&](int id) { return m_db.readShipWeapon(id); });
    }
    {
        SCOPED_TRACE("ShipEffect");
        expectByIdReader(shipEffectColumns(), [&](int id) { return m_db.readShipEffect(id); });
    }
    {
        SCOPED_TRACE("ShipEngine");
        expectByIdReader(shipEngineColumns(), [&](int id) { return m_db.readShipEngine(id); });
    }
}

TEST_F(ShipTableTest, WeaponSoundsStandEitherSideOfTheFireCost)
{
    openWith("INSERT INTO ShipWeapon (_id, sound2, ap, sound) VALUES (1, 21, 3, 12);");
    KVEShipWeaponModel* weapon = m_db.readShipWeapon(1);
    EXPECT_EQ(weapon->getSound2(), 21);
    EXPECT_EQ(weapon->getAp(), 3);
    EXPECT_EQ(weapon->getSound(), 12);
    // Combat's own values are not read.
    EXPECT_FALSE(weapon->getHasFired());
    // A NULL column would read -1, so the 0 shows that the value was left as created rather than
    // taken from the row.
    EXPECT_EQ(weapon->getComponentDamage(), 0);
}

TEST_F(ShipTableTest, SummaryAddsUpEachHullsDefaultFittingFieldByField)
{
    openWith(summaryRowsSql());
    const struct {
        int hull;
        int factor;  // the summed column j is factor * (j + 1)
        int engine;
        int driveMass;
    } cases[] = {
        {1, 111, 5, 300},  // the compartment naming no component does not count
        {2, 102, 3, 200},  // a component placed twice counts twice
    };
    // One reader object for every hull: each summary finds the statement reset.
    for (int round = 0; round < 2; ++round) {
        // The hulls alternate 1, 2, 1, 2, so each call follows one for another hull. A binding or
        // row left from the call before would give skPilot 102 where 111 is due.
        for (const auto& c : cases) {
            KVEShipComponentModel* summary = m_db.readShipTypeSummary(c.hull);
            const auto& summed = summedColumns();
            for (size_t j = 0; j < summed.size(); ++j) {
                const std::string name = summed[j].name;
                // Engine id and drive mass are maxima: for hull 1 max(0, 5, 3) is 5 and max(100,
                // 300, 200) is 300, where adding would give 8 and 600. The others follow the
                // factor, so skGunnery at j = 2 is 333 for hull 1 and 306 for hull 2.
                const int expected = name == "shipEngineId" ? c.engine
                                     : name == "driveMass"  ? c.driveMass
                                                            : c.factor * int(j + 1);
                EXPECT_EQ((summary->*summed[j].get)(), expected) << "hull " << c.hull << " " << name;
            }
        }
    }
}

TEST_F(ShipTableTest, SummaryFixesItsConstantsAndLeavesTheRestAsCreated)
{
    openWith(summaryRowsSql());
    // Hull 1 has rows; hull 3 has no compartment and hull 42 no row: both sum
    // over nothing, which reads 0 (no capacity), never -1.
    for (int hull : {1, 3, 42}) {
        // A summary is returned even when there is nothing to add up, so callers get an object for
        // an unknown hull too. Its id is -1 because it stands for no single component.
        KVEShipComponentModel* summary = m_db.readShipTypeSummary(hull);
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->getId(), -1) << hull;
        EXPECT_EQ(summary->getComponentName(), "SUMMARY");
        for (int value : {summary->getComponentSize(), summary->getComponentType(), summary->getShipWeaponId(),
                          summary->getShipEffectId(), summary->getSubType(), summary->getGameState()}) {
            // The rows hold 2, 4, 4, 5, 6 and 8 in these columns, so -1 for hull 1 can only come
            // from the summary itself.
            EXPECT_EQ(value, -1) << hull;
        }
        // installTime is summed by the statement but never taken.
        EXPECT_EQ(summary->getInstallCost(), 0) << hull;
        // Each component has installTime 50, so hull 1 would show 150 here if the total were used.
        EXPECT_EQ(summary->getInstallTime(), 0) << hull;
        EXPECT_EQ(summary->getComponentDesc(), "");
        EXPECT_EQ(summary->getComponentPng(), "");
        for (int value : {summary->getComponentLevel(), summary->getSortPriority(), summary->getFactionId(),
                          summary->getMinEcon(), summary->getMinMil(), summary->getMinZuza(), summary->getUnlockId()}) {
            // Level, sort priority and unlock id are 3, 7 and 9 in the rows, and the others are
            // NULL, which would read -1; 0 means that none of them was taken.
            EXPECT_EQ(value, 0) << hull;
        }
        // Hull 1 has real totals, which the field-by-field test checks.
        if (hull != 1) {
            for (const auto& column : summedColumns()) {
                EXPECT_EQ((summary->*column.get)(), 0) << hull << " " << column.name;
            }
        }
    }
}

TEST_F(ShipTableTest, StartingAndBuyableListsWithTheAvailabilityFlag)
{
    openWith(kListRows);
    // Unlocks earned by the player live in this second database; the static data only says which
    // unlock a hull asks for.
    KV2CoreDb profile;
    profile.openDatabase();
    KVEUnlock2Model* unlock = KVEUnlock2Model::create();
    // Matches Bravo's unlockId 7. Charlie's 8 and Golf's 0 are not inserted, so those two hulls
    // have to come out unavailable.
    unlock->setLockId(7);
    unlock->setUnlockTypeId(1);
    sgtest::ownRows([&] { profile.insertUnlock(unlock); });

    // What the ship lists do with each hull they show.
    auto markAvailable = [&](sg::SGArray* types) {
        for (sg::SGObject* object : *types) {
            auto* type = static_cast<KVEShipTypeModel*>(object);
            // The first list is marked before the second is read, and Alpha, Bravo and Golf are in
            // both. Finding the flag still false and the summary null the second time shows that
            // the readers build new objects for each call.
            EXPECT_FALSE(type->getAvailable()) << "the readers leave the flag alone";
            EXPECT_EQ(type->getSummary(), nullptr);
            // A negative id means no unlock is needed and the profile is not asked. Zero is not
            // negative: Golf is looked up like Bravo and found locked.
            type->setAvailable(type->getUnlockId() < 0 || profile.isUnlocked(type->getUnlockId()) > 0);
            type->setSummary(m_db.readShipTypeSummary(type->getId()));
        }
        return types;
    };
    auto availability = [](sg::SGArray* types) {
        // Filled in the same order as idsOf, so flag n belongs to id n.
        std::vector<bool> flags;
        for (sg::SGObject* object : *types) {
            flags.push_back(static_cast<KVEShipTypeModel*>(object)->getAvailable());
        }
        return flags;
    };

    // Both lists are read and marked while this array is being built, before any check runs, so
    // reading the second must leave the first intact.
    const struct {
        const char* list;
        sg::SGArray* types;
        std::vector<int> ids;
        std::vector<bool> available;
    } cases[] = {
        // By shipCost, then baseMass: Golf is cheapest; Bravo and Alpha cost
        // the same and the lighter comes first. Golf's unlock 0 is not earned.
        {"starting", markAvailable(m_db.readStartingShipTypes()), {7, 2, 1}, {false, true, true}},
        // By baseMass alone; startingShip 2 and 3 join, 0 and NULL never do.
        // Foxtrot's NULL unlock reads -1: no unlock needed.
        {"buyable", markAvailable(m_db.readBuyableShipTypes()), {2, 3, 1, 6, 7}, {true, false, true, true, false}},
    };
    for (const auto& c : cases) {
        // For the buyable list the masses 30, 40, 50, 60 and 70 give 2, 3, 1, 6, 7. Sorting by
        // cost would put Foxtrot first at 1, so the two orders cannot be confused.
        EXPECT_EQ(idsOf(c.types), c.ids) << c.list;
        EXPECT_EQ(availability(c.types), c.available) << c.list;
        for (sg::SGObject* object : *c.types) {
            // These hulls have no compartments, so their summaries add up nothing, yet they have
            // to be present.
            auto* summary = static_cast<KVEShipTypeModel*>(object)->getSummary();
            ASSERT_NE(summary, nullptr);
            EXPECT_EQ(summary->getComponentName(), "SUMMARY");
        }
    }
    // The profile is local to this test and TearDown closes only m_db.
    profile.closeDatabase();
}

TEST_F(ShipTableTest, ListsAreEmptyNotNullWithoutOfferedHulls)
{
    // Zero, NULL and a negative value all mean not offered; the -1 row would slip through a filter
    // that only tested for not zero.
    openWith("INSERT INTO ShipType (_id, startingShip) VALUES (1, 0), (2, NULL), (3, -1);");
    for (sg::SGArray* types : {m_db.readStartingShipTypes(), m_db.readBuyableShipTypes()}) {
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->count(), 0u);
    }
}

TEST_F(ShipTableTest, ReadersRaiseOnAClosedObjectAndTheSummaryRecovers)
{
    openWith(summaryRowsSql());
    m_db.closeDatabase();
    // Called first on the closed database, so the summary's failed attempt comes before the
    // reopening that it has to survive.
    EXPECT_THROW(m_db.readShipTypeSummary(1), CppSQLite3Exception);
    EXPECT_THROW(m_db.readShipType(1), CppSQLite3Exception);
    EXPECT_THROW(m_db.readStartingShipTypes(), CppSQLite3Exception);
    EXPECT_THROW(m_db.readBuyableShipTypes(), CppSQLite3Exception);
    EXPECT_THROW(m_db.readShipWeapon(1), CppSQLite3Exception);
    EXPECT_THROW(m_db.readShipEffect(1), CppSQLite3Exception);
    EXPECT_THROW(m_db.readShipEngine(1), CppSQLite3Exception);
    // The data file written at the start is still there, so this opens the same rows again.
    m_db.openDatabase(false);
    // Hull 2 fits component 10 twice and 12 once: 1 + 1 + 100 = 102.
    EXPECT_EQ(m_db.readShipTypeSummary(2)->getSkPilot(), 102);
}

// The shipped static data: every hull offered can be fitted and flown, and a
// weapon exists for every attack type.
TEST_F(ShipTableTest, ShippedHullsAreCompleteAndEveryAttackTypeHasAWeapon)
{
    m_db.openDatabase(false);  // no data.db yet: the shipped copy is taken

    sg::SGArray* starting = m_db.readStartingShipTypes();
    sg::SGArray* buyable = m_db.readBuyableShipTypes();
    // Fatal, because an empty list would let the loops below pass without checking a single hull.
    ASSERT_GE(starting->count(), 2u);
    EXPECT_GT(buyable->count(), starting->count()) << "some hulls are sold only at starports";
    const std::vector<int> buyableIds = idsOf(buyable);
    for (int id : idsOf(starting)) {
        // Every starting hull must also be buyable, so the loop over the buyable ids covers the
        // starting hulls too.
        EXPECT_NE(std::find(buyableIds.begin(), buyableIds.end(), id), buyableIds.end()) << id;
    }
    for (int id : buyableIds) {
        KVEShipComponentModel* summary = m_db.readShipTypeSummary(id);
        // The summary gives 0 when no default component names an engine, as it does for a hull
        // without compartments.
        EXPECT_GT(summary->getShipEngineId(), 0) << "hull " << id << " has no engine";
        EXPECT_GT(summary->getDriveMass(), 0) << "hull " << id << " cannot jump";
        // A missing engine row would come back with id -1, so equal ids prove that the engine the
        // fitting names exists.
        EXPECT_EQ(m_db.readShipEngine(summary->getShipEngineId())->getId(), summary->getShipEngineId());
        EXPECT_EQ(m_db.readShipType(id)->getId(), id);
    }

    CppSQLite3DB db;
    db.open(dataPath().c_str());
    // The key has to be set before the first query, since an encrypted SQLite file cannot be read
    // without it. This second connection lists the raw ids, while m_db reads the models.
    db.setKey(KVEBaseDb::dataDatabaseKey());
    std::set<int> attackTypes;
    for (CppSQLite3Query row = db.execQuery("SELECT _id FROM ShipWeapon;"); !row.eof(); row.nextRow()) {
        attackTypes.insert(m_db.readShipWeapon(row.getIntField(0))->getAttackType());
    }
    // Comparing whole sets checks both ways: each type from 1 to 7 has a weapon, and no weapon has
    // a type outside that range.
    EXPECT_EQ(attackTypes, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    // The condition leaves out components without an effect, whether they hold 0, a negative
    // number or NULL, because NULL > 0 is not true in SQL.
    for (CppSQLite3Query row = db.execQuery("SELECT DISTINCT shipEffectId FROM ShipComponent WHERE shipEffectId > 0;");
         !row.eof(); row.nextRow()) {
        const int effectId = row.getIntField(0);
        EXPECT_EQ(m_db.readShipEffect(effectId)->getId(), effectId);
    }
    // Both queries have gone out of scope with their loops, which finalizes their statements;
    // SQLite refuses to close a connection that still has open ones.
    db.close();
}


// Officers need cabins: every hull's default fitting has places for the
// captain and the two officers a new game always hires, within the hull's own
// limit, and more cabins than the hull allows are never fitted by default.
TEST_F(ShipTableTest, EveryHullHasCabinsForTheCaptainAndTheOfficersANewGameHires)
{
    m_db.openDatabase(false);
    sg::SGArray* hulls = m_db.readBuyableShipTypes();
    ASSERT_GT(hulls->count(), 0u);
    for (int id : idsOf(hulls)) {
        const int cabins = m_db.readShipTypeSummary(id)->getHoldsOfficer();
        const int hullMax = m_db.readShipType(id)->getMaxOfficer();
        // The smaller number is what can really be used: 5 cabins under a limit of 2 would house
        // only 2 and fail, though the fitting alone looks sufficient. Three is the captain plus
        // two officers.
        EXPECT_GE(std::min(cabins, hullMax), 3) << "hull " << id;
        // Kept apart from the check above, which would accept 4 cabins under a limit of 3.
        EXPECT_LE(cabins, hullMax) << "hull " << id;
    }
}

}  // namespace
