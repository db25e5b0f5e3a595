// The deck compartments of the ships in play, what they add up to, the
// component catalogue of the starport and the weapons a ship mounts.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/gamedb/ShipRows.h"
#include "db/sqlite/CppSQLite3Buffer.h"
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
    m->setId(gamedb::readInt(row, "_id"));
    m->setComponentSize(-1);
    m->setComponentType(-1);
    m->setComponentName(gamedb::readText(row, "componentName"));
    m->setShipWeaponId(-1);
    m->setInstallCost(0);
    m->setInstallTime(0);
    m->setSkExplorer(gamedb::readInt(row, "skExplorer"));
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
    m->setGameShipId(-1);
    m->setTmxObjectId(-1);
    m->setShipComponentId(-1);
    m->setComponentDamage(-1);
    m->setTypeLocked(gamedb::readInt(row, "typeLocked"));
    KVE_SHIP_COMPONENT_FITTING_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// A weapon mounted in a compartment: its _id is the compartment's (the first
// "_id" of the joined row), componentDamage the compartment's damage.
void fillMountedWeapon(const CppSQLite3Query& row, KVEShipWeaponModel* m)
{
    gamedb::fillShipWeapon(row, m);
    m->setComponentDamage(gamedb::readInt(row, "componentDamage"));
}

}  // namespace

KVEShipDeckCompartmentModel* CCGGameDb::readShipDeckCompartment(int compartmentId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM ShipDeckCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
               "ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   WHERE "
               "ShipDeckCompartment._id = %d LIMIT 1;",
               compartmentId);
    return gamedb::readOne<KVEShipDeckCompartmentModel>([&] { return m_db->execQuery(sql); },
                                                        fillShipDeckCompartment);
}

KVEShipDeckCompartmentModel* CCGGameDb::readShipDeckCompartment(int gameShipId, int componentType)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM ShipDeckCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
               "ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   WHERE "
               "ShipDeckCompartment.gameShipId = %d AND ShipComponent.componentType = %d LIMIT 1;",
               gameShipId, componentType);
    return gamedb::readOne<KVEShipDeckCompartmentModel>([&] { return m_db->execQuery(sql); },
                                                        gamedb::fillShipDeckCompartmentBase);
}

sg::SGArray* CCGGameDb::readShipDeckCompartments(int gameShipId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM ShipDeckCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
               "ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   WHERE "
               "ShipDeckCompartment.gameShipId = %d ORDER BY data.ShipComponent.sortPriority ASC, "
               "data.ShipComponent.mass DESC;",
               gameShipId);
    return gamedb::readList<KVEShipDeckCompartmentModel>(m_db->execQuery(sql), fillShipDeckCompartment);
}

sg::SGArray* CCGGameDb::readShipCompartmentsByType(int gameShipId, int componentType)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM ShipDeckCompartment INNER JOIN data.ShipComponent ON "
               "ShipDeckCompartment.shipComponentId = data.ShipComponent._id WHERE ShipDeckCompartment.gameShipId = "
               "%d AND ShipComponent.componentType = %d;",
               gameShipId, componentType);
    return gamedb::readList<KVEShipDeckCompartmentModel>(m_db->execQuery(sql), gamedb::fillShipLockerCompartment);
}

sg::SGArray* CCGGameDb::readShipDeckCompartmentDefaults(int shipTypeId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM data.ShipDataCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
               "data.ShipDataCompartment.defaultComponent = data.ShipComponent._id \t\t\t   WHERE "
               "data.ShipDataCompartment.shipId = %d;",
               shipTypeId);
    return gamedb::readList<KVEShipDeckCompartmentModel>(m_db->execQuery(sql), fillDefaultCompartment);
}

int CCGGameDb::countShipCompartmentsByType(int gameShipId, int componentType)
{
    CppSQLite3Buffer sql;
    return m_db->execScalar(
        sql.format("SELECT COUNT(ShipDeckCompartment._id) FROM ShipDeckCompartment INNER JOIN data.ShipComponent ON "
                   "ShipDeckCompartment.shipComponentId = data.ShipComponent._id WHERE "
                   "ShipDeckCompartment.gameShipId = %d AND ShipComponent.componentType = %d;",
                   gameShipId, componentType),
        0);
}

sg::SGArray* CCGGameDb::readShipDataCompartments(int shipTypeId)
{
    requireOpen();
    KVEStatementScope scope(stmtReadShipDataCompartments);
    scope.statement().bind(1, shipTypeId);
    return gamedb::readList<KVEShipDataCompartmentModel>(scope.statement().execQuery(),
                                                         gamedb::fillShipDataCompartment);
}

int CCGGameDb::insertShipDeckCompartment(KVEShipDeckCompartmentModel* compartment)
{
    KVEStatementScope scope(stmtInsertShipDeckCompartment);
    CppSQLite3Statement& insert = scope.statement();
    insert.bind(1, compartment->getGameShipId());
    insert.bind(2, compartment->getTmxObjectId());
    insert.bind(3, compartment->getShipComponentId());
    insert.bind(4, compartment->getComponentDamage());
    insert.bind(5, compartment->getTypeLocked());
    insert.execDML();
    return lastInsertId();
}

int CCGGameDb::updateShipDeckCompartment(KVEShipDeckCompartmentModel* compartment)
{
    CppSQLite3Buffer sql;
    return runDML(sql.format("UPDATE ShipDeckCompartment set shipComponentId=%d,componentDamage=%d WHERE _id = %d;",
                             compartment->getShipComponentId(), compartment->getComponentDamage(),
                             compartment->getId()));
}

int CCGGameDb::updateShipDeckCompartmentDamage(int compartmentId, int componentDamage)
{
    requireOpen();
    KVEStatementScope scope(stmtUpdateCompartmentDamage);
    scope.statement().bind(1, componentDamage);
    scope.statement().bind(2, compartmentId);
    return scope.statement().execDML();
}

KVEShipComponentModel* CCGGameDb::readShipSummary(int gameShipId, int damageLimit)
{
    KVEShipComponentModel* summary = KVEShipComponentModel::create();
    KVEStatementScope scope(stmtSumShipComponents);
    scope.statement().bind(1, gameShipId);
    scope.statement().bind(2, damageLimit);
    gamedb::fillShipSummary(scope.statement().execQuery(), summary);
    return summary;
}

KVEShipComponentModel* CCGGameDb::readShipComponentForExplorer(int gameShipId, int damageLimit, int componentType)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT ShipDeckCompartment.*, data.ShipComponent.skExplorer as skExplorer,\t\t\t   "
               "data.ShipComponent.componentName as componentName FROM ShipDeckCompartment \t\t\t   INNER JOIN "
               "data.ShipComponent ON ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   WHERE "
               "ShipDeckCompartment.gameShipId = %d AND ShipDeckCompartment.componentDamage < %d AND "
               "data.ShipComponent.componentType = %d ORDER BY data.ShipComponent.skExplorer DESC LIMIT 1;",
               gameShipId, damageLimit, componentType);
    return gamedb::readOne<KVEShipComponentModel>(
        [&] { return m_db->execQuery(sql); },
        [](const CppSQLite3Query& row, KVEShipComponentModel* m) { fillExplorerModule(row, m, false); });
}

sg::SGArray* CCGGameDb::readShipComponentsForExplorer(int gameShipId, int damageLimit, int componentType)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT ShipDeckCompartment.*, data.ShipComponent.skExplorer as skExplorer, "
               "data.ShipComponent.holdsGuest as holdsGuest, data.ShipComponent.holdsPrisoner as holdsPrisoner,\t\t\t   "
               "data.ShipComponent.componentName as componentName, data.ShipComponent.factionId as factionId FROM "
               "ShipDeckCompartment \t\t\t   INNER JOIN data.ShipComponent ON ShipDeckCompartment.shipComponentId = "
               "data.ShipComponent._id \t\t\t   WHERE ShipDeckCompartment.gameShipId = %d AND "
               "ShipDeckCompartment.componentDamage < %d AND data.ShipComponent.componentType = %d ORDER BY "
               "data.ShipComponent.skExplorer DESC;",
               gameShipId, damageLimit, componentType);
    return gamedb::readList<KVEShipComponentModel>(
        m_db->execQuery(sql),
        [](const CppSQLite3Query& row, KVEShipComponentModel* m) { fillExplorerModule(row, m, true); });
}

// Catalogue and weapons

sg::SGArray* CCGGameDb::readShipComponentsBySize(int componentSize)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM data.ShipComponent WHERE componentSize = %d AND componentType NOT IN (-1, 3, 9, 1) AND "
               "unlockId != -1 AND factionId <= 12 ORDER BY sortPriority ASC, componentType ASC, mass DESC;",
               componentSize);
    return gamedb::readList<KVEShipDeckCompartmentModel>(m_db->execQuery(sql),
                                                         gamedb::fillShipComponent<KVEShipDeckCompartmentModel>);
}

sg::SGArray* CCGGameDb::readShipComponentsBySizeType(int componentSize, int componentType)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM data.ShipComponent WHERE componentSize = %d AND componentType = %d AND unlockId != -1 AND "
               "factionId <= 12 ORDER BY sortPriority ASC, componentType ASC, mass DESC;",
               componentSize, componentType);
    return gamedb::readList<KVEShipDeckCompartmentModel>(m_db->execQuery(sql),
                                                         gamedb::fillShipComponent<KVEShipDeckCompartmentModel>);
}

sg::SGArray* CCGGameDb::readShipWeapons(int gameShipId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM ShipDeckCompartment \t\t\t   INNER JOIN data.ShipComponent ON "
               "ShipDeckCompartment.shipComponentId = data.ShipComponent._id \t\t\t   INNER JOIN data.ShipWeapon ON "
               "data.ShipComponent.shipWeaponId = data.ShipWeapon._id \t\t\t   WHERE ShipDeckCompartment.gameShipId = "
               "%d AND data.ShipComponent.componentType = %d;",
               gameShipId, 4);
    return gamedb::readList<KVEShipWeaponModel>(m_db->execQuery(sql), fillMountedWeapon);
}

KVEShipWeaponModel* CCGGameDb::readShipWeapon(int weaponId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM data.ShipWeapon WHERE _id = %d LIMIT 1;", weaponId);
    return gamedb::readOne<KVEShipWeaponModel>([&] { return m_db->execQuery(sql); },
                                               [](const CppSQLite3Query& row, KVEShipWeaponModel* m) {
                                                   gamedb::fillShipWeapon(row, m);
                                                   m->setComponentDamage(0);
                                               });
}
