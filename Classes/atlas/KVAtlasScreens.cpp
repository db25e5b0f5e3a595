/*
 * Gives KVOrbitScreens the function that builds a KVWorldList for a host, settling the host's kind
 * and the starting quadrant first and making the host the list's delegate.
 */
#include "atlas/KVAtlasScreens.h"

#include "atlas/KVWorldList.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "services/KVOrbitScreens.h"

namespace atlasscreens {

void registerAtlasMaker()
{
    KVOrbitScreens::setWorldListMaker(
        [](int, int quadrantId, KVRegionMap* map, KVMapOverlayDelegate* host) -> sg::SGNode* {
            const int hostKind = host != nullptr ? host->overlayHostKind() : KVMapOverlayDelegate::kOtherHost;
            // Without a quadrant of its own the atlas opens where the ship is.
            if (quadrantId <= 0 && map != nullptr && map->getCurrentQuadrant() != nullptr) {
                quadrantId = map->getCurrentQuadrant()->getId();
            }
            KVWorldList* atlas = KVWorldList::create(hostKind, quadrantId, map);
            // The list is null when the map is missing or has no game database, or when the
            // quadrant is unknown, and the host then gets that null.
            if (atlas != nullptr) {
                atlas->setOverlayDelegate(host);
                atlas->setTag(KVWorldList::kTag);
            }
            return atlas;
        });
}

}  // namespace atlasscreens
