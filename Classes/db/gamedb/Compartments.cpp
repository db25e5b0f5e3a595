// The deck compartments of the ships in play, what they add up to, the
// component catalogue of the starport and the weapons a ship mounts.
#include <algorithm>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/ShipRows.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipWeaponModel.h"

using gamedb::fillShipDeckCompartment;

namespace {

// Explorer reads: the compartment's _id and the module's rating and name;
// the list read also its passenger and prisoner places and faction.
void fillExplorerModule(const CppSQLite3Query& row, KVEShipComponentModel* m, bool withPlaces)
{
    // The explorer selects take ShipDeckCompartment.* and only named columns of the component, so
    // "_id" can only be the compartment's. Selecting the component's _id as well would make the
    // name ambiguous.
    m->setId(gamedb::readInt(row, "_id"));
    // The explorer queries do not select the component's size, type or weapon, so these setters
    // give fixed values. A caller must not read the -1 as the module's real type: that is the
    // componentType it asked for.
    m->setComponentSize(-1);
    m->setComponentType(-1);
    m->setComponentName(gamedb::readText(row, "componentName"));
    m->setShipWeaponId(-1);
    m->setInstallCost(0);
    m->setInstallTime(0);
    m->setSkExplorer(gamedb::readInt(row, "skExplorer"));
    // The flag must agree with the select behind the row: only the list query fetches holdsGuest,
    // holdsPrisoner and factionId. With the single-module query these columns are absent from the
    // result, so the model keeps whatever it was created with.
    if (withPlaces) {
        m->setHoldsGuest(gamedb::readInt(row, "holdsGuest"));
        m->setHoldsPrisoner(gamedb::readInt(row, "holdsPrisoner"));
        m->setFactionId(gamedb::readInt(row, "factionId"));
    }
}

// A compartment of a type's deck plan shown with its default component: the
// plan's _id and typeLocked, no ship, place, component or damage of its own.
void fillDefaultCompartment(const CppSQLite3Query& row, KVEShipDeckCompartmentModel* m)
{
    m->setId(gamedb::readInt(row, "_id"));
    // These -1 values mark the record as a plan entry and not a fitted compartment. The default
    // component's own id is not copied either, so shipComponentId cannot be used here to look the
    // component up.
    m->setGameShipId(-1);
    m->setTmxObjectId(-1);
    m->setShipComponentId(-1);
    m->setComponentDamage(-1);
    m->setTypeLocked(gamedb::readInt(row, "typeLocked"));
    // The macro is handed neither row nor m, so it relies on these parameter names; renaming them
    // here breaks it.
    KVE_SHIP_COMPONENT_FITTING_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// A weapon mounted in a compartment: its _id is the compartment's (the first
// "_id" of the joined row), componentDamage the compartment's damage.
void fillMountedWeapon(const CppSQLite3Query& row, KVEShipWeaponModel* m)
{
    // The shared fill runs first and the damage is set after it, so the compartment's damage
    // stands whatever the fill leaves in that field.
    gamedb::fillShipWeapon(row, m);
    m->setComponentDamage(gamedb::readInt(row, "componentDamage"));
}

// The component type of weapons.
constexpr int kWeaponComponentType = 4;

}  // namespace

// The inner join yields a row only if shipComponentId matches a catalogue component. A compartment
// whose component is not in the catalogue therefore looks the same to the caller as an unknown
// compartmentId.
KVEShipDeckCompartmentModel* gamedb::readShipDeckCompartment(CCGGameDb& db, int compartmentId)
{
    CCG_COUNT_CALL_ON(db);
    // SELECT * returns an _id from both tables. ShipDeckCompartment has to stay first in the FROM
    // clause, because a read by name takes the first "_id" and the model's id must be the
    // compartment's.
    return gamedb::queryOne<KVEShipDeckCompartmentModel>(
        *db.getDb(), fillShipDeckCompartment,
        "SELECT * FROM ShipDeckCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
        "ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   WHERE ShipDeckCompartment._id = %d "
        "LIMIT 1;",
        compartmentId);
}

// There is no ORDER BY, so with several matching compartments the database decides which one comes
// back. Damage is not looked at: a wrecked component is found just like a working one.
KVEShipDeckCompartmentModel* gamedb::readShipDeckCompartment(CCGGameDb& db, int gameShipId, int componentType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEShipDeckCompartmentModel>(
        *db.getDb(), gamedb::fillShipDeckCompartmentBase,
        "SELECT * FROM ShipDeckCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
        "ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   WHERE "
        "ShipDeckCompartment.gameShipId = %d AND ShipComponent.componentType = %d LIMIT 1;",
        gameShipId, componentType);
}

// With sortPriority and mass of 2/90, 1/20 and 1/50 the list comes out as 1/50, 1/20, 2/90.
// Compartments equal in both have no fixed order between them.
sg::SGArray* gamedb::readShipDeckCompartments(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEShipDeckCompartmentModel>(
        *db.getDb(), fillShipDeckCompartment,
        "SELECT * FROM ShipDeckCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
        "ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   WHERE "
        "ShipDeckCompartment.gameShipId = %d ORDER BY data.ShipComponent.sortPriority ASC, data.ShipComponent.mass "
        "DESC;",
        gameShipId);
}

// The objects are filled by a different function from the one readShipDeckCompartments uses, so a
// model from this list should not be taken for a full compartment record.
sg::SGArray* gamedb::readShipCompartmentsByType(CCGGameDb& db, int gameShipId, int componentType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEShipDeckCompartmentModel>(
        *db.getDb(), gamedb::fillShipLockerCompartment,
        "SELECT * FROM ShipDeckCompartment INNER JOIN data.ShipComponent ON ShipDeckCompartment.shipComponentId = "
        "data.ShipComponent._id WHERE ShipDeckCompartment.gameShipId = %d AND ShipComponent.componentType = %d;",
        gameShipId, componentType);
}

// Takes the maximum of shipWeaponId over the lockers, which for this component type serves as the
// weapon group. Lockers with groups 2, 5 and -1 give 5; a single locker with -1 gives 0, because
// the search starts from 0. Damaged lockers count too, as the list is not filtered by damage.
int gamedb::automaticLockerGroup(CCGGameDb& db, int gameShipId)
{
    constexpr int kLockerComponent = 10;
    int best = 0;
    sg::SGArray* lockers = readShipCompartmentsByType(db, gameShipId, kLockerComponent);
    // The null test is part of the loop condition, so a missing list ends the loop at once and 0
    // is returned.
    for (unsigned i = 0; lockers != nullptr && i < lockers->count(); ++i) {
        // The cast is unchecked. It holds because readShipCompartmentsByType builds its list from
        // KVEShipDeckCompartmentModel objects alone.
        best = std::max(best, static_cast<KVEShipDeckCompartmentModel*>(lockers->objectAtIndex(i))->getShipWeaponId());
    }
    return best;
}

// Takes the id of a ship type, not of a ship in play, and reads static data only. The inner join
// drops plan entries whose defaultComponent matches no component, so this list can be shorter than
// that of readShipDataCompartments for the same type.
sg::SGArray* gamedb::readShipDeckCompartmentDefaults(CCGGameDb& db, int shipTypeId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEShipDeckCompartmentModel>(
        *db.getDb(), fillDefaultCompartment,
        "SELECT * FROM data.ShipDataCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
        "data.ShipDataCompartment.defaultComponent = data.ShipComponent._id \t\t\t   WHERE "
        "data.ShipDataCompartment.shipId = %d;",
        shipTypeId);
}

// Uses the same join and conditions as readShipCompartmentsByType, so the number equals the length
// of that list without building a model for each row. A change to the conditions of one belongs in
// the other as well.
int gamedb::countShipCompartmentsByType(CCGGameDb& db, int gameShipId, int componentType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(ShipDeckCompartment._id) FROM ShipDeckCompartment INNER JOIN "
                              "data.ShipComponent ON ShipDeckCompartment.shipComponentId = data.ShipComponent._id "
                              "WHERE ShipDeckCompartment.gameShipId = %d AND ShipComponent.componentType = %d;",
                              gameShipId, componentType);
}

sg::SGArray* gamedb::readShipDataCompartments(CCGGameDb& db, int shipTypeId)
{
    CCG_COUNT_CALL_ON(db);
    // The open check comes before the prepared statement is touched, since a statement can only
    // run on an open connection.
    db.requireOpen();
    return gamedb::preparedList<KVEShipDataCompartmentModel>(db.stmtReadShipDataCompartments,
                                                             gamedb::fillShipDataCompartment, shipTypeId);
}

int gamedb::insertShipDeckCompartment(CCGGameDb& db, KVEShipDeckCompartmentModel* compartment)
{
    CCG_COUNT_CALL_ON(db);
    // The values are bound by position, and all are plain numbers, so their order has to follow
    // the statement's columns. Only values are passed on, never the model, so its id stays as it
    // was: store the returned _id in it before calling updateShipDeckCompartment.
    return gamedb::preparedInsert(*db.getDb(), db.stmtInsertShipDeckCompartment, compartment->getGameShipId(),
                                  compartment->getTmxObjectId(), compartment->getShipComponentId(),
                                  compartment->getComponentDamage(), compartment->getTypeLocked());
}

// The row is found by the model's id. A changed ship, place or typeLocked in the model is not
// saved by this call.
int gamedb::updateShipDeckCompartment(CCGGameDb& db, KVEShipDeckCompartmentModel* compartment)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(
        *db.getDb(), "UPDATE ShipDeckCompartment set shipComponentId=%d,componentDamage=%d WHERE _id = %d;",
        compartment->getShipComponentId(), compartment->getComponentDamage(), compartment->getId());
}

int gamedb::updateShipDeckCompartmentDamage(CCGGameDb& db, int compartmentId, int componentDamage)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    // The bind order is the reverse of the parameter order: the damage for the SET comes first,
    // then the id for the WHERE. Swapping them would still compile and write to the wrong row.
    return gamedb::preparedChange(db.stmtUpdateCompartmentDamage, componentDamage, compartmentId);
}

// With the default limit of 60, a component at damage 59 adds to the sums and one at 60 does not,
// unless it is a crew berth.
KVEShipComponentModel* gamedb::readShipSummary(CCGGameDb& db, int gameShipId, int damageLimit)
{
    CCG_COUNT_CALL_ON(db);
    KVEShipComponentModel* summary = KVEShipComponentModel::create();
    // The scope object is declared before the binding and lives until the return, so it spans the
    // binding, the query and the reading of its row.
    KVEStatementScope scope(db.stmtSumShipComponents);
    gamedb::bindAll(db.stmtSumShipComponents, gameShipId, damageLimit);
    gamedb::fillShipSummary(db.stmtSumShipComponents.execQuery(), summary);
    return summary;
}

// Picks the best module that still works, not the best one fitted. With limit 60, a module rated 3
// at damage 70 is passed over for one rated 2 at damage 10. The id returned is the compartment's,
// so it can be handed to updateShipDeckCompartmentDamage.
KVEShipComponentModel* gamedb::readShipComponentForExplorer(CCGGameDb& db, int gameShipId, int damageLimit,
                                                            int componentType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEShipComponentModel>(
        *db.getDb(), [](const CppSQLite3Query& row, KVEShipComponentModel* m) { fillExplorerModule(row, m, false); },
        "SELECT ShipDeckCompartment.*, data.ShipComponent.skExplorer as skExplorer,\t\t\t   "
        "data.ShipComponent.componentName as componentName FROM ShipDeckCompartment \t\t\t   INNER JOIN "
        "data.ShipComponent ON ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   WHERE "
        "ShipDeckCompartment.gameShipId = %d AND ShipDeckCompartment.componentDamage < %d AND "
        "data.ShipComponent.componentType = %d ORDER BY data.ShipComponent.skExplorer DESC LIMIT 1;",
        gameShipId, damageLimit, componentType);
}

sg::SGArray* gamedb::readShipComponentsForExplorer(CCGGameDb& db, int gameShipId, int damageLimit, int componentType)
{
    CCG_COUNT_CALL_ON(db);
    // Same conditions as the single read above, but the select also fetches the three columns that
    // withPlaces = true reads. Columns and flag have to change together.
    return gamedb::queryList<KVEShipComponentModel>(
        *db.getDb(), [](const CppSQLite3Query& row, KVEShipComponentModel* m) { fillExplorerModule(row, m, true); },
        "SELECT ShipDeckCompartment.*, data.ShipComponent.skExplorer as skExplorer, data.ShipComponent.holdsGuest as "
        "holdsGuest, data.ShipComponent.holdsPrisoner as holdsPrisoner,\t\t\t   data.ShipComponent.componentName as "
        "componentName, data.ShipComponent.factionId as factionId FROM ShipDeckCompartment \t\t\t   INNER JOIN "
        "data.ShipComponent ON ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   WHERE "
        "ShipDeckCompartment.gameShipId = %d AND ShipDeckCompartment.componentDamage < %d AND "
        "data.ShipComponent.componentType = %d ORDER BY data.ShipComponent.skExplorer DESC;",
        gameShipId, damageLimit, componentType);
}

// Catalogue and weapons

sg::SGArray* gamedb::readShipComponentsBySize(CCGGameDb& db, int componentSize)
{
    CCG_COUNT_CALL_ON(db);
    // Catalogue rows are carried in compartment models although no compartment exists. The only
    // _id in this select is the component's, so such a model must not go to
    // updateShipDeckCompartment as it stands. A NULL unlockId or factionId also excludes a row,
    // since SQL comparisons with NULL are not true.
    return gamedb::queryList<KVEShipDeckCompartmentModel>(
        *db.getDb(), gamedb::fillShipComponent<KVEShipDeckCompartmentModel>,
        "SELECT * FROM data.ShipComponent WHERE componentSize = %d AND componentType NOT IN (-1, 3, 9, 1) AND unlockId "
        "!= "
        "-1 AND factionId <= 12 ORDER BY sortPriority ASC, componentType ASC, mass DESC;",
        componentSize);
}

// The kinds that readShipComponentsBySize leaves out are not excluded here: asking for type 3
// returns components of type 3. As the type is fixed, only sortPriority and mass affect the order.
sg::SGArray* gamedb::readShipComponentsBySizeType(CCGGameDb& db, int componentSize, int componentType)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEShipDeckCompartmentModel>(
        *db.getDb(), gamedb::fillShipComponent<KVEShipDeckCompartmentModel>,
        "SELECT * FROM data.ShipComponent WHERE componentSize = %d AND componentType = %d AND unlockId != -1 AND "
        "factionId "
        "<= 12 ORDER BY sortPriority ASC, componentType ASC, mass DESC;",
        componentSize, componentType);
}

// Two compartments with the same weapon give two objects, told apart by their compartment ids. A
// weapon component whose shipWeaponId matches no weapon is dropped by the second join. Wrecked
// weapons are listed too, so the caller has to compare componentDamage with the working limit.
sg::SGArray* gamedb::readShipWeapons(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEShipWeaponModel>(
        *db.getDb(), fillMountedWeapon,
        "SELECT * FROM ShipDeckCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
        "ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   INNER JOIN data.ShipWeapon ON "
        "data.ShipComponent.shipWeaponId = data.ShipWeapon._id \t\t\t   WHERE ShipDeckCompartment.gameShipId = %d "
        "AND data.ShipComponent.componentType = %d;",
        gameShipId, kWeaponComponentType);
}

// The id in this model is the weapon's own, while in the list from readShipWeapons it is the
// compartment's; the two must not be mixed.
KVEShipWeaponModel* gamedb::readShipWeapon(CCGGameDb& db, int weaponId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEShipWeaponModel>(
        *db.getDb(),
        [](const CppSQLite3Query& row, KVEShipWeaponModel* m) {
            gamedb::fillShipWeapon(row, m);
            // The weapon is read from the catalogue and not from a ship, so it has no compartment
            // to take damage from and counts as undamaged.
            m->setComponentDamage(0);
        },
        "SELECT * FROM data.ShipWeapon WHERE _id = %d LIMIT 1;", weaponId);
}
