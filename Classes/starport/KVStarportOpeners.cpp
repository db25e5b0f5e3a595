/*
 * Creates the starport's ship screens from a zone delegate and the region map and hands each one
 * back to the caller. A create that yields null comes back as null, so callers test the result
 * before using it.
 */
#include "starport/KVStarportOpeners.h"

#include "host/KVRegionMap.h"

namespace starportopen {

KVZoneStarportComponents* componentsForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap)
{
    // The active ship is taken from the map, so a map without a ship figure gives null before
    // create runs.
    if (regionMap == nullptr || regionMap->getShipFigure() == nullptr) {
        return nullptr;
    }
    return KVZoneStarportComponents::create(zoneDelegate, regionMap, regionMap->getShipFigure());
}

KVZoneStarportRepair* repairBayForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int kind)
{
    KVZoneStarportRepair* bay = KVZoneStarportRepair::create(zoneDelegate, regionMap);
    // A null bay and any kind but repair both leave here, the latter with the bay as create made
    // it.
    if (bay == nullptr || kind != KVZoneStarportRepair::kRepairMode) {
        return bay;
    }
    bay->getTableLayer()->setVisible(true);
    bay->getSecondLayer()->setVisible(false);
    bay->setMode(KVZoneStarportRepair::kRepairMode);
    bay->showRepairModal();
    return bay;
}

KVZoneStarportNewShip* newShipForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap)
{
    KVZoneStarportNewShip* screen = KVZoneStarportNewShip::create(zoneDelegate, regionMap);
    if (screen != nullptr) {
        screen->setZoneDelegate(zoneDelegate);
    }
    return screen;
}

KVZoneStarportDryDock* dryDockForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap)
{
    return KVZoneStarportDryDock::create(zoneDelegate, regionMap);
}

KVZoneStarportDryDock* dryDockForStatus(KVRegionMap* regionMap)
{
    // The null delegate is the one difference from dryDockForHub.
    return KVZoneStarportDryDock::create(nullptr, regionMap);
}

}  // namespace starportopen
