#include "status/KVStatusLists.h"

#include "cards/KVStatusOverlays.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "status/KVStatusContactList.h"
#include "status/KVStatusMissionList.h"
#include "turn/KVOrbitScreens.h"

namespace statuslists {

namespace {

enum class Kind { Contacts, Missions };

sg::SGNode* makeList(Kind kind, int hostKind, KVRegionMap* map, KVMapOverlayDelegate* owner)
{
    KVLayerHalfTable* list = kind == Kind::Contacts ? static_cast<KVLayerHalfTable*>(
                                                          KVStatusContactList::create(hostKind, map))
                                                    : KVStatusMissionList::create(hostKind, map, owner);
    if (list != nullptr) {
        list->setOverlayDelegate(owner);
    }
    return list;
}

}  // namespace

void registerListMaker()
{
    KVOrbitScreens::setListMaker(
        [](int kind, int /*quadrantId*/, KVRegionMap* map, KVMapOverlayDelegate* host) -> sg::SGNode* {
            const int hostKind = host != nullptr ? host->overlayHostKind() : KVMapOverlayDelegate::kOtherHost;
            switch (kind) {
            case KVOrbitScreens::kContactList: return makeList(Kind::Contacts, hostKind, map, host);
            case KVOrbitScreens::kMissionList: return makeList(Kind::Missions, hostKind, map, host);
            default: return nullptr;
            }
        });
    // The landing hub and the card-draw screens lay them over themselves.
    statusoverlay::setMaker(
        [](statusoverlay::List kind, KVRegionMap* map, KVMapOverlayDelegate* owner) -> sg::SGNode* {
            switch (kind) {
            case statusoverlay::List::Contacts:
                return makeList(Kind::Contacts, KVMapOverlayDelegate::kOtherHost, map, owner);
            case statusoverlay::List::Missions:
                return makeList(Kind::Missions, KVMapOverlayDelegate::kOtherHost, map, owner);
            default: return nullptr;
            }
        });
}

}  // namespace statuslists
