#pragma once

#include <functional>

namespace sg {
class SGNode;
}
class KVRegionMap;

// How the region map and the orbit open the hub of a landed zone without
// knowing its screen: the zone's screens register the maker at start-up.
class KVZoneHubOpener {
public:
    // The hub's layer for the zone, ready to be put alone into a scene; null
    // when it cannot be made.
    using Maker = std::function<sg::SGNode*(int zoneId, KVRegionMap* map)>;
    static void setMaker(Maker maker);
    // Makes the hub and pushes it in a new scene with the 0.18 s fade; false
    // when nothing was pushed (no maker, or the hub refused the landing).
    static bool push(int zoneId, KVRegionMap* map);
};
