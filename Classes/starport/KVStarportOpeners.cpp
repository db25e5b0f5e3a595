#include "starport/KVStarportOpeners.h"

#include "host/KVRegionMap.h"

namespace starportopen {

KVZoneStarportComponents* componentsForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap)
{
    if (regionMap == nullptr || regionMap->getShipFigure() == nullptr) {
        return nullptr;
    }
    return KVZoneStarportComponents::create(zoneDelegate, regionMap, regionMap->getShipFigure());
}

}  // namespace starportopen
