// Every ship-side row class, generated from its column lists: the start value
// of each accessor, and each column read by the class's reader from a row of
// its real table (or join) in a save made from the shipped schema with the
// shipped data attached, once with values and once with NULLs.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "db/gamedb/ShipRows.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftEffectModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipConfigurationModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeAiRollerModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "models/ship/KVESmallCraftModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/world/KVEResourcesByResourceModel.h"

namespace {

// Other covers flags and attached objects. They are listed as unread wherever a reader exists, so
// no value is written for them and just their start state is compared.
enum class Kind { Int, Text, Real, Other };

// One accessor pair of a class: the column (or member) name, its kind and
// its getter, rendered as text so that one table holds every kind.
struct Column {
    std::string name;
    Kind kind;
    // The getter casts the object down without a check, so it may be given only an object from the
    // create function of the same RowClass.
    std::function<std::string(sg::SGObject*)> read;
};

// M is named at the call. A getter inherited from a base row class then converts to a member
// pointer of M, which the cast inside the lambda relies on.
template <class M>
Column intColumn(const char* name, int (M::*get)() const)
{
    return {name, Kind::Int, [get](sg::SGObject* o) { return std::to_string((static_cast<M*>(o)->*get)()); }};
}

template <class M>
Column textColumn(const char* name, std::string (M::*get)() const)
{
    return {name, Kind::Text, [get](sg::SGObject* o) { return (static_cast<M*>(o)->*get)(); }};
}

// std::to_string prints six decimals, so a member at 0.0 reads as "0.000000". Expected values have
// to be made with the same call on a double, as startOf does.
template <class M>
Column realColumn(const char* name, double (M::*get)() const)
{
    return {name, Kind::Real, [get](sg::SGObject* o) { return std::to_string((static_cast<M*>(o)->*get)()); }};
}

template <class M>
Column flagColumn(const char* name, bool (M::*get)() const)
{
    return {name, Kind::Other, [get](sg::SGObject* o) { return (static_cast<M*>(o)->*get)() ? "true" : "false"; }};
}

// Tells only null from not null, since a row class starts with nothing attached and a reader must
// leave it so. T is deduced from the getter, so one helper serves pointers to different classes.
template <class M, class T>
Column objectColumn(const char* name, T* (M::*get)() const)
{
    return {name, Kind::Other, [get](sg::SGObject* o) { return (static_cast<M*>(o)->*get)() ? "object" : "null"; }};
}

// The column lists call this once per column. It needs an alias M in scope, and its trailing comma
// lets further entries follow a list directly, which is why no comma stands between a list and the
// next intColumn. A Name of Damage would bind &M::getDamage; the member argument is not used.
#define COLUMN_INT(Name, member, column) intColumn<M>(column, &M::get##Name),
#define COLUMN_TEXT(Name, member, column) textColumn<M>(column, &M::get##Name),

// A row class as the table describes it.
struct RowClass {
    std::string name;
    // Called up to three times per class: for the start values, for the row of values and for the
    // row of NULLs, so that no state carries over from one read to the next.
    std::function<sg::SGObject*()> create;
    std::vector<Column> columns;
    // Start values other than 0, "" or 0.0, false and null.
    std::map<std::string, std::string> starts;
    // The real table or join the class is read from; empty for a class that
    // no reader fills.
    std::string from;
    // Null for the classes whose table name is empty. The test leaves those before it would call
    // this, as calling an empty std::function throws.
    std::function<void(const CppSQLite3Query&, sg::SGObject*)> fill;
    // Members the reader leaves at their start values (working values,
    // attached objects, columns the reader does not name).
    std::set<std::string> unread;
};

// For readers that take the class itself. The reader is a template argument, so the lambda
// captures nothing, and a reader for another class does not compile.
template <class M, void (*Fill)(const CppSQLite3Query&, M*)>
std::function<void(const CppSQLite3Query&, sg::SGObject*)> filler()
{
    return [](const CppSQLite3Query& row, sg::SGObject* o) { Fill(row, static_cast<M*>(o)); };
}

// For readers that take the base row class. A function taking Base* does not convert to one taking
// M*, so the reader keeps its own type here and the pointer is converted at the call.
template <class M, class Base, void (*Fill)(const CppSQLite3Query&, Base*)>
std::function<void(const CppSQLite3Query&, sg::SGObject*)> baseFiller()
{
    return [](const CppSQLite3Query& row, sg::SGObject* o) { Fill(row, static_cast<M*>(o)); };
}

// Builds the table that drives the test. Each block has its own scope so that M can name another
// class, which the COLUMN macros pick up. The initializers follow the member order of RowClass:
// name, create, columns, starts, from, fill, unread.
std::vector<RowClass> shipRowClasses()
{
    std::vector<RowClass> classes;
    {
        using M = KVEGameShipModel;
        // GameShip has no prefix because it belongs to the save itself; names with "data." belong
        // to the attached data. shipMaintenance is a working value, so it is listed by hand and
        // marked unread.
        classes.push_back({"KVEGameShipModel", [] { return M::create(); },
                           {KVE_GAME_SHIP_COLUMNS(COLUMN_INT, COLUMN_TEXT) intColumn<M>("shipMaintenance",
                                                                                       &M::getShipMaintenance)},
                           {},
                           "GameShip",
                           baseFiller<M, KVEGameShipModelBase, gamedb::fillGameShip>(),
                           {"shipMaintenance"}});
    }
    {
        using M = KVEShipTypeModel;
        classes.push_back({"KVEShipTypeModel", [] { return M::create(); },
                           {KVE_SHIP_TYPE_COLUMNS(COLUMN_INT, COLUMN_TEXT) flagColumn<M>("available", &M::getAvailable),
                            objectColumn<M>("summary", &M::getSummary)},
                           {},
                           "data.ShipType",
                           baseFiller<M, KVEShipTypeModelBase, gamedb::fillShipType>(),
                           {"available", "summary"}});
    }
    {
        using M = KVEShipEngineModel;
        classes.push_back({"KVEShipEngineModel", [] { return M::create(); },
                           {KVE_SHIP_ENGINE_COLUMNS(COLUMN_INT, COLUMN_TEXT)},
                           {},
                           "data.ShipEngine",
                           baseFiller<M, KVEShipEngineModelBase, gamedb::fillShipEngine>(),
                           {}});
    }
    {
        using M = KVEShipTypeAiRollerModel;
        // The reader leaves four members of the list alone, the id among them. They must still
        // hold their start values after both reads.
        classes.push_back({"KVEShipTypeAiRollerModel", [] { return M::create(); },
                           {KVE_SHIP_TYPE_AI_ROLLER_COLUMNS(COLUMN_INT, COLUMN_TEXT)},
                           {},
                           "data.ShipTypeAiRoller",
                           baseFiller<M, KVEShipTypeAiRollerModelBase, gamedb::fillShipTypeAiRoller>(),
                           {"_id", "aiTypeId", "minChallengeLevel", "factionId"}});
    }
    {
        using M = KVEShipConfigurationModel;
        // No reader fills this class, so only its start values are compared. The id starts at -1,
        // unlike the settings, and needs an entry in starts.
        classes.push_back({"KVEShipConfigurationModel",
                           [] { return M::create(); },
                           {intColumn<M>("_id", &M::getId), intColumn<M>("setting1", &M::getSetting1),
                            intColumn<M>("setting2", &M::getSetting2), intColumn<M>("setting3", &M::getSetting3),
                            intColumn<M>("setting4", &M::getSetting4), intColumn<M>("setting5", &M::getSetting5),
                            realColumn<M>("factor1", &M::getFactor1), realColumn<M>("factor2", &M::getFactor2),
                            realColumn<M>("factor3", &M::getFactor3)},
                           {{"_id", "-1"}},
                           "",
                           nullptr,
                           {}});
    }
    {
        using M = KVEShipComponentModel;
        // The id stands by hand in front of the component list, which the deck compartment below
        // uses again after its own list. The reader is itself a template, so it is instantiated
        // for M before it goes to filler.
        classes.push_back({"KVEShipComponentModel", [] { return M::create(); },
                           {intColumn<M>("_id", &M::getId), KVE_SHIP_COMPONENT_COLUMNS(COLUMN_INT, COLUMN_TEXT)},
                           {},
                           "data.ShipComponent",
                           filler<M, gamedb::fillShipComponent<M>>(),
                           {}});
    }
    {
        using M = KVEShipDataCompartmentModel;
        classes.push_back({"KVEShipDataCompartmentModel", [] { return M::create(); },
                           {KVE_SHIP_DATA_COMPARTMENT_COLUMNS(COLUMN_INT, COLUMN_TEXT)},
                           {},
                           "data.ShipDataCompartment",
                           baseFiller<M, KVEShipDataCompartmentModelBase, gamedb::fillShipDataCompartment>(),
                           {}});
    }
    {
        using M = KVEShipDeckCompartmentModel;
        // Both joined tables have an _id. SQLite keeps the name for the first one when it creates
        // a table from a SELECT and renames the second, so _id in the probe is that of
        // ShipDeckCompartment. Swapping the tables would change which id is tested. The minimum
        // and unlock columns come with the shared component list, but this reader does not fill
        // them.
        classes.push_back(
            {"KVEShipDeckCompartmentModel", [] { return M::create(); },
             {KVE_SHIP_DECK_COMPARTMENT_COLUMNS(COLUMN_INT, COLUMN_TEXT) KVE_SHIP_COMPONENT_COLUMNS(
                  COLUMN_INT, COLUMN_TEXT) flagColumn<M>("selected", &M::getSelected),
              objectColumn<M>("shipWeapon", &M::getShipWeapon), objectColumn<M>("shipEffect", &M::getShipEffect),
              objectColumn<M>("shipEngine", &M::getShipEngine), objectColumn<M>("smallCraft", &M::getSmallCraft),
              intColumn<M>("damagePercent", &M::getDamagePercent), intColumn<M>("costPerDamage", &M::getCostPerDamage),
              intColumn<M>("repairPrice", &M::getRepairPrice)},
             {},
             "ShipDeckCompartment INNER JOIN data.ShipComponent ON ShipDeckCompartment.shipComponentId = "
             "data.ShipComponent._id",
             filler<M, gamedb::fillShipDeckCompartment>(),
             {"minEcon", "minMil", "minZuza", "unlockId", "selected", "shipWeapon", "shipEffect", "shipEngine",
              "smallCraft", "damagePercent", "costPerDamage", "repairPrice"}});
    }
    {
        using M = KVEShipWeaponModel;
        // The three extra members are not part of the column list and are marked unread, so a read
        // must leave them as create() made them.
        classes.push_back({"KVEShipWeaponModel", [] { return M::create(); },
                           {KVE_SHIP_WEAPON_COLUMNS(COLUMN_INT, COLUMN_TEXT) flagColumn<M>("hasFired", &M::getHasFired),
                            intColumn<M>("componentDamage", &M::getComponentDamage),
                            intColumn<M>("combatRange", &M::getCombatRange)},
                           {},
                           "data.ShipWeapon",
                           baseFiller<M, KVEShipWeaponModelBase, gamedb::fillShipWeapon>(),
                           {"hasFired", "componentDamage", "combatRange"}});
    }
    {
        using M = KVEShipCargoModel;
        // legal and permit are not marked unread, so the reader has to fill them from the joined
        // row. The four screen values are working values and stay at 0.
        classes.push_back(
            {"KVEShipCargoModel", [] { return M::create(); },
             {KVE_SHIP_CARGO_COLUMNS(COLUMN_INT, COLUMN_TEXT) intColumn<M>("legal", &M::getLegal),
              intColumn<M>("permit", &M::getPermit), intColumn<M>("screenValue1", &M::getScreenValue1),
              intColumn<M>("screenValue2", &M::getScreenValue2), intColumn<M>("screenValue3", &M::getScreenValue3),
              intColumn<M>("screenValue4", &M::getScreenValue4)},
             {},
             "ShipCargo INNER JOIN data.ResourcesByResource ON ShipCargo.cargoTypeId = data.ResourcesByResource._id",
             filler<M, gamedb::fillShipCargo>(),
             {"screenValue1", "screenValue2", "screenValue3", "screenValue4"}});
    }
    {
        using M = KVEStashCargoModel;
        // Here screenValue1 starts at -1, while the same member of KVEShipCargoModel starts at 0,
        // hence the entry in starts.
        classes.push_back(
            {"KVEStashCargoModel", [] { return M::create(); },
             {KVE_STASH_CARGO_COLUMNS(COLUMN_INT, COLUMN_TEXT) intColumn<M>("legal", &M::getLegal),
              intColumn<M>("permit", &M::getPermit), intColumn<M>("screenValue1", &M::getScreenValue1)},
             {{"screenValue1", "-1"}},
             "StashCargo INNER JOIN data.ResourcesByResource ON StashCargo.cargoTypeId = data.ResourcesByResource._id",
             filler<M, gamedb::fillStashCargo>(),
             {"screenValue1"}});
    }
    {
        using M = KVEResourcesByResourceModel;
        // Filled by no reader of its own in this table, so the test stops after the start values.
        // econWeight is the one real number and is expected as "0.000000".
        classes.push_back(
            {"KVEResourcesByResourceModel", [] { return M::create(); },
             {intColumn<M>("_id", &M::getId), intColumn<M>("popEcon", &M::getPopEcon),
              intColumn<M>("farmEcon", &M::getFarmEcon), intColumn<M>("mineEcon", &M::getMineEcon),
              intColumn<M>("refineEcon", &M::getRefineEcon), intColumn<M>("industEcon", &M::getIndustEcon),
              intColumn<M>("orbitalEcon", &M::getOrbitalEcon), intColumn<M>("luxEcon", &M::getLuxEcon),
              intColumn<M>("SmuggEcon", &M::getSmuggEcon), intColumn<M>("legal", &M::getLegal),
              intColumn<M>("permit", &M::getPermit), realColumn<M>("econWeight", &M::getEconWeight),
              intColumn<M>("screenValue1", &M::getScreenValue1), intColumn<M>("screenValue2", &M::getScreenValue2)},
             {},
             "",
             nullptr,
             {}});
    }
    {
        using M = KVESmallCraftModel;
        classes.push_back({"KVESmallCraftModel", [] { return M::create(); },
                           {intColumn<M>("_id", &M::getId), KVE_SMALL_CRAFT_COLUMNS(COLUMN_INT, COLUMN_TEXT)
                                                                objectColumn<M>("attachedObject", &M::getAttachedObject)},
                           {},
                           "data.SmallCraft",
                           baseFiller<M, KVESmallCraftModelBase, gamedb::fillSmallCraft>(),
                           {"attachedObject"}});
    }
    {
        using M = KVEGameSmallCraftModel;
        // The row of the save comes first in the join, so _id is the id of the single craft and
        // not of its type. The craft's type columns follow through the second list.
        classes.push_back(
            {"KVEGameSmallCraftModel", [] { return M::create(); },
             {KVE_GAME_SMALL_CRAFT_COLUMNS(COLUMN_INT, COLUMN_TEXT) KVE_SMALL_CRAFT_COLUMNS(COLUMN_INT, COLUMN_TEXT)
                  intColumn<M>("stateValue", &M::getStateValue),
              flagColumn<M>("stateFlag", &M::getStateFlag), objectColumn<M>("attachedObject", &M::getAttachedObject)},
             {{"stateValue", "-1"}},
             "GameSmallCraft INNER JOIN data.SmallCraft ON GameSmallCraft.smallCraftTypeId = data.SmallCraft._id",
             filler<M, gamedb::fillGameSmallCraft>(),
             {"stateValue", "stateFlag", "attachedObject"}});
    }
    {
        using M = KVEShipEffectModel;
        // The order of the join is the other way round here: data.ShipEffect comes first, so _id
        // is the id of the effect type. activeTurns is added by hand and must be filled, as
        // nothing is marked unread.
        classes.push_back({"KVEShipEffectModel", [] { return M::create(); },
                           {KVE_SHIP_EFFECT_COLUMNS(COLUMN_INT, COLUMN_TEXT) intColumn<M>("activeTurns",
                                                                                         &M::getActiveTurns)},
                           {},
                           "data.ShipEffect INNER JOIN GameShipEffect ON GameShipEffect.effectType = data.ShipEffect._id",
                           filler<M, gamedb::fillShipEffectWithTurns>(),
                           {}});
    }
    {
        using M = KVEGameShipEffectModel;
        classes.push_back({"KVEGameShipEffectModel", [] { return M::create(); },
                           {KVE_GAME_SHIP_EFFECT_COLUMNS(COLUMN_INT, COLUMN_TEXT)},
                           {},
                           "GameShipEffect",
                           baseFiller<M, KVEGameShipEffectModelBase, gamedb::fillGameShipEffect>(),
                           {}});
    }
    {
        using M = KVEGameSmallCraftEffectModel;
        classes.push_back({"KVEGameSmallCraftEffectModel", [] { return M::create(); },
                           {KVE_GAME_SMALL_CRAFT_EFFECT_COLUMNS(COLUMN_INT, COLUMN_TEXT)},
                           {},
                           "GameSmallCraftEffect",
                           baseFiller<M, KVEGameSmallCraftEffectModelBase, gamedb::fillGameSmallCraftEffect>(),
                           {}});
    }
    return classes;
}

// Gives the start value in the same text form that the column's read function produces, for
// columns without an entry in starts.
std::string startOf(const Column& column)
{
    switch (column.kind) {
    case Kind::Int:
        return "0";
    case Kind::Text:
        return "";
    case Kind::Real:
        return std::to_string(0.0);
    case Kind::Other:
        break;
    }
    // Flags and objects share one kind, so flags are told apart by name. A new flag column has to
    // be added here, or its start is expected to be "null".
    return column.name == "selected" || column.name == "available" || column.name == "hasFired" ||
                   column.name == "stateFlag"
               ? "false"
               : "null";
}

class ShipRowColumnsTest : public gamedbtest::ShippedSaveTest {
protected:
    // The probe table: the columns of the class's real table or join, empty.
    std::set<std::string> makeProbe(const RowClass& rowClass)
    {
        // The probe stays on the connection after a class is done, so the one of the previous
        // class has to go before the next is made.
        exec("DROP TABLE IF EXISTS temp.probe;");
        // LIMIT 0 copies the column names without rows. A table made this way has no keys, NOT
        // NULL rules or defaults, so a row of NULLs can be inserted and a partly filled row needs
        // no valid references.
        exec("CREATE TEMP TABLE probe AS SELECT * FROM " + rowClass.from + " LIMIT 0;");
        std::set<std::string> names;
        // table_info gives one row per column of the probe, including the names SQLite chose for
        // the duplicates of a join.
        CppSQLite3Query q = db.getDb()->execQuery("PRAGMA temp.table_info(probe);");
        for (; !q.eof(); q.nextRow()) {
            names.insert(q.getStringField("name"));
        }
        return names;
    }

    // Reads the probe's one row into a new object of the class.
    sg::SGObject* readProbe(const RowClass& rowClass)
    {
        sg::SGObject* model = rowClass.create();
        CppSQLite3Query row = db.getDb()->execQuery("SELECT * FROM temp.probe;");
        // ASSERT_FALSE would not compile in a function that returns a value. The failure is
        // recorded, and the test below keeps the reader off a query with no row; the model then
        // comes back unfilled.
        EXPECT_FALSE(row.eof());
        if (!row.eof()) {
            rowClass.fill(row, model);
        }
        return model;
    }
};

// For each class the test compares the start values, then builds a probe table, writes one row of
// distinct values, reads it back, and repeats the read with NULLs. The lists written and start
// carry the expectations from one stage to the next.
TEST_F(ShipRowColumnsTest, EveryClassStartsEmptyAndReadsEachColumnFromARowAndFromNull)
{
    for (const RowClass& rowClass : shipRowClasses()) {
        SCOPED_TRACE(rowClass.name);
        sg::SGObject* fresh = rowClass.create();
        // Stops the whole test, because the getters below would go through a null pointer.
        ASSERT_NE(fresh, nullptr);
        std::map<std::string, std::string> start;
        for (const Column& column : rowClass.columns) {
            // override is an ordinary name here; it has a special meaning only in the declaration
            // of a virtual member function.
            const auto override = rowClass.starts.find(column.name);
            const std::string expected = override != rowClass.starts.end() ? override->second : startOf(column);
            EXPECT_EQ(column.read(fresh), expected) << "start of " << column.name;
            start[column.name] = expected;
        }
        if (rowClass.from.empty()) {
            continue;
        }

        const std::set<std::string> probe = makeProbe(rowClass);
        std::string names;
        std::string values;
        std::map<std::string, std::string> written;
        int n = 0;
        for (const Column& column : rowClass.columns) {
            // Skipped before the column check, since an unread member need not be a column of the
            // table at all.
            if (rowClass.unread.count(column.name) != 0) {
                continue;
            }
            // A missing column ends the test, as the INSERT that names it could not succeed.
            ASSERT_EQ(probe.count(column.name), 1u) << column.name << " is no column of " << rowClass.from;
            // Counts written columns only: the first gets 1017, the second 1034. None of these can
            // be mistaken for the start value 0 or the NULL value -1.
            ++n;
            names += (names.empty() ? "" : ", ") + std::string("\"") + column.name + "\"";
            // Distinct values, so that a column read into the wrong member shows.
            const std::string value =
                column.kind == Kind::Text ? "it's " + column.name : std::to_string(1000 + 17 * n);
            // SQL doubles a quote inside a text, so a column called name is written as 'it''s
            // name' and must come back as "it's name", the form kept in written.
            values += (values.empty() ? "" : ", ") + (column.kind == Kind::Text ? "'it''s " + column.name + "'" : value);
            written[column.name] = value;
        }
        // Columns left out of the list stay NULL.
        exec("INSERT INTO temp.probe (" + names + ") VALUES (" + values + ");");
        sg::SGObject* read = readProbe(rowClass);
        // A member that was written must hold its own value and the others their start value. This
        // shows both a mixed-up column and a reader that touches too much.
        for (const Column& column : rowClass.columns) {
            const auto value = written.find(column.name);
            EXPECT_EQ(column.read(read), value != written.end() ? value->second : start[column.name])
                << "read of " << column.name;
        }

        // The old row has to go first, because readProbe takes the first row it finds.
        exec("DELETE FROM temp.probe;");
        exec("INSERT INTO temp.probe DEFAULT VALUES;");
        sg::SGObject* nulls = readProbe(rowClass);
        for (const Column& column : rowClass.columns) {
            std::string expected = start[column.name];
            if (written.count(column.name) != 0) {
                // A NULL number is read as -1, not 0. An integer column that starts at 0 therefore
                // also shows whether it was read at all.
                expected = column.kind == Kind::Text ? "" : column.kind == Kind::Real ? std::to_string(-1.0) : "-1";
            }
            EXPECT_EQ(column.read(nulls), expected) << "NULL read of " << column.name;
        }
    }
}

}  // namespace
