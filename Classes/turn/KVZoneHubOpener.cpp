/*
 * Opens a zone's hub as a new scene faded in over the running one, using a registered maker
 * function, and returns false when no maker is set or it yields no node.
 */
#include "turn/KVZoneHubOpener.h"

#include <utility>

#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"

namespace {

constexpr float kPushFade = 0.18f;

// The static local is built on first use, so registering works even during static initialisation.
KVZoneHubOpener::Maker& maker()
{
    static KVZoneHubOpener::Maker registered;
    return registered;
}

}  // namespace

void KVZoneHubOpener::setMaker(Maker m) { maker() = std::move(m); }

bool KVZoneHubOpener::push(int zoneId, KVRegionMap* map)
{
    sg::SGNode* hub = maker() ? maker()(zoneId, map) : nullptr;
    if (hub == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(hub);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
    return true;
}
