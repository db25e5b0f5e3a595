/*
 * Keeps one registered maker for a zone's hub layer and, on request, wraps the layer it makes in a
 * new scene pushed with a fade.
 */
#include "services/KVZoneHubOpener.h"

#include <utility>

#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"

namespace {

constexpr float kZoneHubFade = 0.18f;

KVZoneHubOpener::Maker& zoneHubMaker()
{
    // Made on first use, so a registration during static initialisation finds it constructed.
    static KVZoneHubOpener::Maker registered;
    return registered;
}

}  // namespace

void KVZoneHubOpener::setMaker(Maker m) { zoneHubMaker() = std::move(m); }

bool KVZoneHubOpener::push(int zoneId, KVRegionMap* map)
{
    sg::SGNode* hub = zoneHubMaker() ? zoneHubMaker()(zoneId, map) : nullptr;
    if (hub == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(hub);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kZoneHubFade, scene));
    return true;
}
