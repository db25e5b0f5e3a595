#include "cards/KVStatusOverlays.h"

#include <utility>

#include "director/SGLog.h"

namespace statusoverlay {

namespace {
Maker& registeredMaker()
{
    static Maker maker;
    return maker;
}
}  // namespace

void setMaker(Maker maker) { registeredMaker() = std::move(maker); }

sg::SGNode* make(List list, KVRegionMap* map, KVMapOverlayDelegate* owner)
{
    const Maker& maker = registeredMaker();
    sg::SGNode* made = maker ? maker(list, map, owner) : nullptr;
    if (made == nullptr) {
        sg::SGLog("The status list %d cannot be shown yet", static_cast<int>(list));
    }
    return made;
}

}  // namespace statusoverlay
