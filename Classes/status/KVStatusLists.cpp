#include "status/KVStatusLists.h"

#include "cards/KVStatusOverlays.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "services/KVOrbitScreens.h"
#include "status/KVStatusContactList.h"
#include "status/KVStatusMissionList.h"
#include "status/KVStatusRankList.h"
#include "status/KVStatusRumorList.h"

namespace statuslists {

namespace {

enum class Kind { Contacts, Missions, Factions, Rumors };

// The quadrant the ship is in, which the factions list is opened for.
int currentQuadrantId(KVRegionMap* map)
{
    KVEMapQuadrantModel* quadrant = map != nullptr ? map->getCurrentQuadrant() : nullptr;
    return quadrant != nullptr ? quadrant->getId() : 0;
}

// `madeWith` is the delegate the missions list is built with, which its
// first detail panel keeps; `owner` is told when the list closes.
sg::SGNode* makeList(Kind kind, int hostKind, KVRegionMap* map, KVMapOverlayDelegate* owner, int contextId,
                     KVMapOverlayDelegate* madeWith)
{
    KVLayerHalfTable* list = nullptr;
    switch (kind) {
    case Kind::Contacts: list = KVStatusContactList::create(hostKind, map); break;
    case Kind::Missions: list = KVStatusMissionList::create(hostKind, map, madeWith); break;
    case Kind::Factions: list = KVStatusRankList::create(hostKind, contextId, map); break;
    case Kind::Rumors: list = KVStatusRumorList::create(hostKind, map); break;
    }
    if (list != nullptr) {
        list->setOverlayDelegate(owner);
    }
    return list;
}

sg::SGNode* makeList(Kind kind, int hostKind, KVRegionMap* map, KVMapOverlayDelegate* owner, int contextId = 0)
{
    return makeList(kind, hostKind, map, owner, contextId, owner);
}

}  // namespace

void registerListMaker()
{
    KVOrbitScreens::setListMaker(
        [](int kind, int quadrantId, KVRegionMap* map, KVMapOverlayDelegate* host) -> sg::SGNode* {
            const int hostKind = host != nullptr ? host->overlayHostKind() : KVMapOverlayDelegate::kOtherHost;
            switch (kind) {
            case KVOrbitScreens::kContactList: return makeList(Kind::Contacts, hostKind, map, host);
            case KVOrbitScreens::kMissionList: return makeList(Kind::Missions, hostKind, map, host);
            case KVOrbitScreens::kRankList: return makeList(Kind::Factions, hostKind, map, host, quadrantId);
            case KVOrbitScreens::kRumorList: return makeList(Kind::Rumors, hostKind, map, host);
            default: return nullptr;
            }
        });
    // The landing hub and the card-draw screens lay them over themselves.
    statusoverlay::setMaker(
        [](statusoverlay::List kind, KVRegionMap* map, KVMapOverlayDelegate* owner) -> sg::SGNode* {
            switch (kind) {
            case statusoverlay::List::Contacts:
                return makeList(Kind::Contacts, KVMapOverlayDelegate::kOtherHost, map, owner);
            // The landing screens build the missions list with the map's own
            // overlay part and then take its closing themselves.
            case statusoverlay::List::Missions:
                return makeList(Kind::Missions, KVMapOverlayDelegate::kOtherHost, map, owner, 0,
                                dynamic_cast<KVMapOverlayDelegate*>(map));
            case statusoverlay::List::Politics:
                return makeList(Kind::Factions, KVMapOverlayDelegate::kOtherHost, map, owner, currentQuadrantId(map));
            case statusoverlay::List::Rumors:
                return makeList(Kind::Rumors, KVMapOverlayDelegate::kOtherHost, map, owner);
            // The atlas has a maker of its own.
            case statusoverlay::List::Atlas:
                return KVOrbitScreens::makeList(KVOrbitScreens::kWorldList, currentQuadrantId(map), map, owner);
            default: return nullptr;
            }
        });
}

}  // namespace statuslists
