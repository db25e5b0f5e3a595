// The market of a landing zone's exchange: one GameZoneEcon row of values per
// zone, built on the first visit, written back after every trade and thrown
// away when the zone's situation changes or the row grows old.
#include <charconv>
#include <iterator>
#include <system_error>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/Markets.h"
#include "models/world/KVEGameZoneEconModel.h"

using gamedb::readInt;

namespace {

// The sixty-two values in the order of the model and of both statements:
// Biowaste (resource 1) to RareRes9 (59), then RareRes10 to RareRes12.
using ValueGetter = double (KVEGameZoneEconModelBase::*)() const;
// Drops whatever the column list hands to its first macro, so those columns give no array entry
// and no setter call; fillMarket reads the id, the zone and the turn by hand instead.
#define CCG_MARKET_SKIP(...)
#define CCG_MARKET_GETTER(Name, member, ...) &KVEGameZoneEconModelBase::get##Name,
// The list's order is also the binding order: entry 0 goes to the first value placeholder, entry
// 61 to the last. Placeholders carry no names, so an entry moved here without the same move in
// both statements puts values into the wrong columns, and SQLite reports nothing.
constexpr ValueGetter kValueGetters[] = {KVE_GAME_ZONE_ECON_COLUMNS(CCG_MARKET_SKIP, CCG_MARKET_GETTER)};
#undef CCG_MARKET_GETTER
// Stops the build when a column joins or leaves the list while the statements still carry
// sixty-two values. It can't see a changed order.
static_assert(std::size(kValueGetters) == 62);

// Values are bound, never printed into the text, so no locale can change how
// they are written; each is first cut to the six decimals a market keeps.
constexpr const char* kInsertMarket =
    "INSERT INTO GameZoneEcon (mapZoneId, Biowaste, Scrap, MetalCommon, HydrogenFuel, MethaneFuel, "
    "Leather, MetalScarce, OreCommon, SyntheticFood, MetalRare, OreScare, EdiblePlants, FrozenFood, "
    "OreRare, Grain, HydrocarbonCrude, RawSpice, AlloyMetalCommon, Fertilizer, Pesticides, Vudka, "
    "ReadyToEatRations, RefinedOreCommon, AlloyMetalRare, HydrocarbonFuel, ElectronicComponents, "
    "BasicMedicines, RefinedOreScarce, AlloyMetalVeryRare, PolymerIngots, RefinedOreRare, RefinedSpice, "
    "WaterFuel, Clothing, NarcoticSpice, LuxuryRations, WaterPurifiers, PersonalWeaponComponents, "
    "LuxuryClothing, AdvancedElectronics, Explosives, FighterWeaponComponents, AdvancedMedicines, "
    "PowerGenerators, CapitalShipWeaponComponents, GasProcessors, OreExtractors, TerraformingComponents, "
    "CropHarvesters, SpiceExtractors, RareRes1, RareRes2, RareRes3, RareRes4, RareRes5, RareRes6, "
    "RareRes7, RareRes8, RareRes9, RareRes10, RareRes11, RareRes12, created_turn) VALUES (?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

// The zone is parameter 63 here, after the values; in the insert it is parameter 1 and the values
// start at 2.
constexpr const char* kUpdateMarket =
    "UPDATE GameZoneEcon SET Biowaste=?, Scrap=?, MetalCommon=?, HydrogenFuel=?, MethaneFuel=?, "
    "Leather=?, MetalScarce=?, OreCommon=?, SyntheticFood=?, MetalRare=?, OreScare=?, EdiblePlants=?, "
    "FrozenFood=?, OreRare=?, Grain=?, HydrocarbonCrude=?, RawSpice=?, AlloyMetalCommon=?, Fertilizer=?, "
    "Pesticides=?, Vudka=?, ReadyToEatRations=?, RefinedOreCommon=?, AlloyMetalRare=?, HydrocarbonFuel=?, "
    "ElectronicComponents=?, BasicMedicines=?, RefinedOreScarce=?, AlloyMetalVeryRare=?, PolymerIngots=?, "
    "RefinedOreRare=?, RefinedSpice=?, WaterFuel=?, Clothing=?, NarcoticSpice=?, LuxuryRations=?, "
    "WaterPurifiers=?, PersonalWeaponComponents=?, LuxuryClothing=?, AdvancedElectronics=?, Explosives=?, "
    "FighterWeaponComponents=?, AdvancedMedicines=?, PowerGenerators=?, CapitalShipWeaponComponents=?, "
    "GasProcessors=?, OreExtractors=?, TerraformingComponents=?, CropHarvesters=?, SpiceExtractors=?, "
    "RareRes1=?, RareRes2=?, RareRes3=?, RareRes4=?, RareRes5=?, RareRes6=?, RareRes7=?, RareRes8=?, "
    "RareRes9=?, RareRes10=?, RareRes11=?, RareRes12=? WHERE mapZoneId=?;";

// The value as six fixed decimals give it back: 0.1234567 is 0.123457.
double toSixDecimals(double value)
{
    // Room for any finite double: the largest has 309 digits before the point, and sign, point and
    // six decimals bring it to 317 characters.
    char text[400];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
    // Stays the result if the text can't be written, so a failed conversion hands back the value
    // uncut.
    double kept = value;
    if (written.ec == std::errc()) {
        // to_chars writes no closing zero, so the end of the number is written.ptr and not the end
        // of the buffer.
        std::from_chars(text, written.ptr, kept);
    }
    return kept;
}

// Binds the values from parameter first on; returns the next parameter.
int bindValues(CppSQLite3Statement& statement, int first, const KVEGameZoneEconModel* econ)
{
    // SQLite numbers parameters from 1. Started at 1 the loop returns 63, started at 2 it returns
    // 64, which is where each caller binds its last parameter.
    int param = first;
    for (ValueGetter getter : kValueGetters) {
        statement.bind(param++, toSixDecimals((econ->*getter)()));
    }
    return param;
}

// Reads by column name, so the SELECT * that feeds it may give the columns in any order.
void fillMarket(const CppSQLite3Query& row, KVEGameZoneEconModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setMapZoneId(readInt(row, "mapZoneId"));
    m->setCreated_turn(readInt(row, "created_turn"));
// One name from the list serves as setter suffix and, through #Name, as column name; an entry must
// therefore be spelled just as in the table.
#define CCG_MARKET_FILL(Name, member, ...) m->set##Name(gamedb::readReal(row, #Name));
    KVE_GAME_ZONE_ECON_COLUMNS(CCG_MARKET_SKIP, CCG_MARKET_FILL)
#undef CCG_MARKET_FILL
}

#undef CCG_MARKET_SKIP

}  // namespace

KVEGameZoneEconModel* gamedb::readGameZoneEcon(CCGGameDb& db, int mapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameZoneEconModel>(
        *db.getDb(), fillMarket, "SELECT * FROM GameZoneEcon WHERE mapZoneId = %d LIMIT 1;", mapZoneId);
}

// The row's new _id is only returned: the model isn't changed and keeps the id it had.
int gamedb::insertGameZoneEcon(CCGGameDb& db, KVEGameZoneEconModel* econ)
{
    CCG_COUNT_CALL_ON(db);
    CppSQLite3Statement statement = db.getDb()->compileStatement(kInsertMarket);
    statement.bind(1, econ->getMapZoneId());
    const int next = bindValues(statement, 2, econ);
    statement.bind(next, econ->getCreated_turn());
    statement.execDML();
    // The connection remembers just its latest insert, so this has to follow execDML with no other
    // insert in between.
    return static_cast<int>(db.getDb()->lastRowId());
}

// Finds its rows by the model's zone, not by its id. A zone without a market changes nothing and
// gives 0; no row is made for it.
int gamedb::updateGameZoneEcon(CCGGameDb& db, KVEGameZoneEconModel* econ)
{
    CCG_COUNT_CALL_ON(db);
    CppSQLite3Statement statement = db.getDb()->compileStatement(kUpdateMarket);
    const int next = bindValues(statement, 1, econ);
    statement.bind(next, econ->getMapZoneId());
    return statement.execDML();
}

// The limit itself survives: with turnLimit 50 a market made on turn 49 goes and one made on turn
// 50 stays.
int gamedb::purgeGameZoneEcon(CCGGameDb& db, int turnLimit)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameZoneEcon WHERE created_turn < %d;", turnLimit);
}

// Takes the row's own _id; the delete below takes the zone's id. Both are plain ints, so the
// compiler won't notice a mix-up.
int gamedb::deleteGameZoneEcon(CCGGameDb& db, int id)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameZoneEcon WHERE _id = %d;", id);
}

int gamedb::deleteGameZoneEconByMapZone(CCGGameDb& db, int mapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameZoneEcon WHERE mapZoneId = %d;", mapZoneId);
}
