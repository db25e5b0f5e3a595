#pragma once

#include "starport/KVZoneStarportComponents.h"
#include "starport/KVZoneStarportDryDock.h"
#include "starport/KVZoneStarportNewShip.h"
#include "starport/KVZoneStarportRepair.h"

// The ways into the starport's ship screens, for the shell to hand to the
// landed zone without the zone knowing their classes.
namespace starportopen {

// The ship and component screen of the active ship at the zone's starport;
// null when it cannot be built.
KVZoneStarportComponents* componentsForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

// The repair bay over the hub: kind 2 opens on its repair panel, any other
// kind on the water-fuel panel; null when it cannot be built.
KVZoneStarportRepair* repairBayForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int kind);

// The new ship screen of the zone's starport; null when it cannot be built.
KVZoneStarportNewShip* newShipForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

// The dry dock of the zone's starport: the ships stored there; null when it
// cannot be built.
KVZoneStarportDryDock* dryDockForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

// The dry dock away from a zone (from the status screens): every stored
// ship; null when it cannot be built.
KVZoneStarportDryDock* dryDockForStatus(KVRegionMap* regionMap);

}  // namespace starportopen
