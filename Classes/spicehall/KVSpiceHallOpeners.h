#pragma once

#include "spicehall/KVZoneSpiceHallBase.h"

// The ways into the spice hall's crew services, for the shell to hand to the
// landed zone without the zone knowing their classes.
namespace spicehallopen {

// The service by the zone's code: 3 the clinic, 4 spice leave, 5 wages,
// 6 recruiting, 13 the hall's hub with the news.
// Null for another code or when the screen cannot be built.
KVZoneSpiceHallBase* openForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int service);

}  // namespace spicehallopen
