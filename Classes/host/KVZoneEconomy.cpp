// The landed zone's economy row as the exchange and the spice hall price by
// it: kept while young, rebuilt from the zone type's weights and the current
// rumours when missing or old.
#include <cmath>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Markets.h"
#include "director/SGLog.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVExchangeRules.h"
#include "host/KVZoneDelegate.h"

namespace {

// A stored value that is not a finite number cannot be priced: the row is
// treated as damaged and built again.
bool econRowDamaged(KVEGameZoneEconModel* econ)
{
    for (int id = 1; id <= exchange::kResourceCount; ++id) {
        if (!std::isfinite(econ->getResourceValue(id))) {
            return true;
        }
    }
    return false;
}

}  // namespace

int KVZoneDelegate::planetRumorType()
{
    KVERumorPlanetModel* rumor = getPlanetRumor();
    return rumor != nullptr && rumor->getId() != -1 ? rumor->getRumorType() : 0;
}

int KVZoneDelegate::zoneRumorType()
{
    KVERumorZoneModel* rumor = getZoneRumor();
    return rumor != nullptr && rumor->getId() != -1 ? rumor->getRumorType() : 0;
}

void KVZoneDelegate::refreshZoneEconomy(CCGGameDb* gameDb, int turn)
{
    KVEMapZoneModel* zone = getMapZone();
    if (gameDb == nullptr || zone == nullptr) {
        return;
    }
    // A row set aside or built again is one step: a refused write leaves the
    // zone's market as the save holds it.
    KVESavepoint step(*gameDb->getDb(), "zone_economy");
    KVEGameZoneEconModel* econ = gamedb::readGameZoneEcon(*gameDb, zone->getId());
    if (econ == nullptr) {
        econ = KVEGameZoneEconModel::create();
        econ->setId(-1);
    }
    setZoneEcon(econ);
    if (econ->getId() != -1 && econRowDamaged(econ)) {
        sg::SGLog("The economy row of zone %d holds a value that is not a number; it is built again.",
                  zone->getId());
        gamedb::deleteGameZoneEcon(*gameDb, econ->getId());
        econ->setId(-1);
    }
    if (econ->getId() != -1 && exchange::isEconomyStale(econ->getCreated_turn(), turn)) {
        gamedb::deleteGameZoneEcon(*gameDb, econ->getId());
        econ = KVEGameZoneEconModel::create();
        econ->setId(-1);
        setZoneEcon(econ);
    }
    if (econ->getId() != -1) {
        step.releaseOrCommitted();
        return;
    }
    KVEGameZoneEconModel* fresh = KVEGameZoneEconModel::create();
    fresh->setMapZoneId(zone->getId());
    fresh->setCreated_turn(turn);
    exchange::EconomyValues weights{};
    sg::SGArray* catalogue = gamedb::readResourcesByResources(*gameDb, zone->getZoneType());
    for (unsigned i = 0; catalogue != nullptr && i < catalogue->count(); ++i) {
        auto* good = dynamic_cast<KVEResourcesByResourceModel*>(catalogue->objectAtIndex(i));
        if (good != nullptr && good->getId() >= 1 && good->getId() <= exchange::kResourceCount) {
            weights[static_cast<size_t>(good->getId() - 1)] = good->getEconWeight();
        }
    }
    KVEMapPlanetModel* planet = getMapPlanet();
    const exchange::EconomyValues values = exchange::rebuildZoneEconomy(
        weights, zone->getZoneType(), planet != nullptr ? planet->getType() : 0, zoneRumorType(), planetRumorType());
    for (int id = 1; id <= exchange::kResourceCount; ++id) {
        fresh->setResourceValue(id, values[static_cast<size_t>(id - 1)]);
    }
    fresh->setId(gamedb::insertGameZoneEcon(*gameDb, fresh));
    step.releaseOrCommitted();
    setZoneEcon(fresh);
}
