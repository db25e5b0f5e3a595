// What a new game writes besides its record: the rule configuration and the
// player's first ship with its compartments.
#include <utility>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/GameDataRows.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEGameConfigModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"

namespace {

// A new ship has no destination, belongs to the player and starts whole.
constexpr int kNoDestination = -1;
constexpr int kPlayerFleet = -1;
constexpr int kFullHull = 100000;
constexpr int kFullFuel = 100000;

}  // namespace

int gamedb::insertGameConfig(CCGGameDb& db, KVEGameConfigModel* config)
{
    db.requireOpen();
    // The configuration pairs with its record by _id alone. Letting the table
    // number it would pair it with whatever record shares the number, which
    // after one failed insert is another game's.
    if (config->getId() <= 0) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "A game configuration needs the _id of its game record");
    }
    CppSQLite3Buffer sql;
    db.runDML(
        sql.format("INSERT INTO GameConfig (_id,baseDeathChance,defeatMode,hostileIndex,combatScale,crewCombatScale,"
                   "eventCode,ext1,ext2,ext3  ) VALUES (%d,%d,%d,%f,%f,%f,%d,%d,%d,%d);",
                   config->getId(), config->getBaseDeathChance(), config->getDefeatMode(), config->getHostileIndex(),
                   config->getCombatScale(), config->getCrewCombatScale(), config->getEventCode(), config->getExt1(),
                   config->getExt2(), config->getExt3()));
    return db.lastInsertId();
}

KV2GameDataModel* gamedb::readGameDataModel2(CCGGameDb& db, int gameDataId)
{
    db.requireOpen();
    CppSQLite3Buffer sql;
    sql.format(gamedb::kReadGameDataModel2Sql, gameDataId);
    return gamedb::readOne<KV2GameDataModel>([&] { return db.getDb()->execQuery(sql); }, gamedb::fillGameDataModel2);
}

int gamedb::createShipDatabase(CCGGameDb& db, int shipTypeId, int tileX, int tileY, std::string displayName)
{
    KVEGameShipModel* ship = KVEGameShipModel::create();
    ship->setDisplayName(std::move(displayName));
    ship->setShipTypeId(shipTypeId);
    ship->setTileX(tileX);
    ship->setTileY(tileY);
    ship->setDestTileX(kNoDestination);
    ship->setDestTileY(kNoDestination);
    ship->setHull(kFullHull);
    ship->setFuel(kFullFuel);
    ship->setShipPlayerId(kPlayerFleet);
    const int shipId = gamedb::insertGameShip(db, ship);

    sg::SGArray* plan = gamedb::readShipDataCompartments(db, shipTypeId);
    for (unsigned int i = 0; i < plan->count(); ++i) {
        auto* place = static_cast<KVEShipDataCompartmentModel*>(plan->objectAtIndex(i));
        KVEShipDeckCompartmentModel* compartment = KVEShipDeckCompartmentModel::create();
        compartment->setGameShipId(shipId);
        compartment->setTmxObjectId(place->getTmxId());
        compartment->setShipComponentId(place->getDefaultComponent());
        compartment->setComponentDamage(0);
        gamedb::insertShipDeckCompartment(db, compartment);
    }
    return shipId;
}
