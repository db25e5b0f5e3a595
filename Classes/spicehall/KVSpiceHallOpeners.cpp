/*
 * Turns a numeric service code into the matching crew screen by calling that class's create with
 * the same two pointers, so callers deal only with the base type and must expect null for a code
 * without a case.
 */
#include "spicehall/KVSpiceHallOpeners.h"

#include "spicehall/KVZoneSpiceHall.h"
#include "spicehall/KVZoneSpiceHallDoctorCrew.h"
#include "spicehall/KVZoneSpiceHallPayCrew.h"
#include "spicehall/KVZoneSpiceHallSpiceCrew.h"
#include "spicehall/KVZoneRecruit.h"

namespace spicehallopen {

KVZoneSpiceHallBase* openForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int service)
{
    switch (service) {
    case 3: return KVZoneSpiceHallDoctorCrew::create(zoneDelegate, regionMap);
    case 4: return KVZoneSpiceHallSpiceCrew::create(zoneDelegate, regionMap);
    case 5: return KVZoneSpiceHallPayCrew::create(zoneDelegate, regionMap);
    case 6: return KVZoneRecruit::create(zoneDelegate, regionMap);
    case 13: return KVZoneSpiceHall::create(zoneDelegate, regionMap);
    default: return nullptr;
    }
}

}  // namespace spicehallopen
