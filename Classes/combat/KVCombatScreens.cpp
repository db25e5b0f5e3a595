#include "combat/KVCombatScreens.h"

#include <map>

#include "director/SGDirector.h"
#include "nodes/SGScene.h"

namespace {

std::map<KVCombatScreen, KVCombatScreens::Maker>& screenMakers()
{
    static std::map<KVCombatScreen, KVCombatScreens::Maker> makers;
    return makers;
}

KVCombatRouterOpener::Maker& routerMaker()
{
    static KVCombatRouterOpener::Maker maker;
    return maker;
}

}  // namespace

void KVCombatScreens::setMaker(KVCombatScreen screen, Maker maker) { screenMakers()[screen] = std::move(maker); }

bool KVCombatScreens::hasMaker(KVCombatScreen screen)
{
    auto found = screenMakers().find(screen);
    return found != screenMakers().end() && found->second;
}

sg::SGNode* KVCombatScreens::make(KVCombatScreen screen, KVCombatDelegate* delegate, KVRegionMap* mapHost,
                                  int resTypeId)
{
    auto found = screenMakers().find(screen);
    if (found == screenMakers().end() || !found->second) {
        return nullptr;
    }
    return found->second(delegate, mapHost, resTypeId);
}

void KVCombatScreens::clear() { screenMakers().clear(); }

void KVCombatRouterOpener::setMaker(Maker maker) { routerMaker() = std::move(maker); }

bool KVCombatRouterOpener::push(KVRegionMap* mapHost, KVZoneDelegate* zone)
{
    if (!routerMaker()) {
        return false;
    }
    sg::SGNode* router = routerMaker()(mapHost, zone);
    if (router == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(router);
    sg::SGDirector::sharedDirector()->pushScene(scene);
    return true;
}
