/*
 * Keeps one shared maker and passes requests for a list on to it. setMaker() has to run before
 * make() can return a list.
 */
#include "cards/KVStatusOverlays.h"

#include <utility>

#include "services/KVOrbitScreens.h"

namespace statusoverlay {

namespace {
Maker& registeredMaker()
{
    // A local static is built on first use, so registering does not depend on the order in which
    // source files initialise their globals.
    static Maker maker;
    return maker;
}
}  // namespace

void setMaker(Maker maker) { registeredMaker() = std::move(maker); }

sg::SGNode* make(List list, KVRegionMap* map, KVMapOverlayDelegate* owner)
{
    const Maker& maker = registeredMaker();
    sg::SGNode* made = maker ? maker(list, map, owner) : nullptr;
    return made;
}

std::string refusal(List list)
{
    int kind = KVOrbitScreens::kMissionList;
    switch (list) {
    case List::Missions: kind = KVOrbitScreens::kMissionList; break;
    case List::Politics: kind = KVOrbitScreens::kRankList; break;
    case List::Contacts: kind = KVOrbitScreens::kContactList; break;
    case List::Rumors: kind = KVOrbitScreens::kRumorList; break;
    case List::Atlas: kind = KVOrbitScreens::kWorldList; break;
    }
    return KVOrbitScreens::listRefusal(kind);
}

}  // namespace statusoverlay
