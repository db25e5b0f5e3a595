#pragma once

#include "starport/KVZoneStarportComponents.h"

// The ways into the starport's ship screens, for the shell to hand to the
// landed zone without the zone knowing their classes.
namespace starportopen {

// The ship and component screen of the active ship at the zone's starport;
// null when it cannot be built.
KVZoneStarportComponents* componentsForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap);

}  // namespace starportopen
