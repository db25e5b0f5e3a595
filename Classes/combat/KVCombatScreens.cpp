/*
 * Keeps a table of screen makers and one router maker, and uses them to put combat screens and the
 * router on the director's scene stack. Makers must be registered before a screen is asked for;
 * until then making yields null, which callers treat as nothing to show. A screen that writes
 * while it is made runs inside a savepoint, so a refused write leaves the save as it was and the
 * delegate holding the reason.
 */
#include "combat/KVCombatScreens.h"

#include <exception>
#include <map>

#include "combat/KVCombatDelegate.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"

namespace {

// The table is built on first use, so a maker can be registered from another file's static
// initialiser without depending on initialisation order.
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
    // Looked up with find, since operator[] would add an empty entry; an entry holding an empty
    // function counts as not registered.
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

sg::SGNode* KVCombatScreens::makeOrRefused(KVCombatScreen screen, KVCombatDelegate* delegate, KVRegionMap* mapHost,
                                           int resTypeId, CppSQLite3DB* save)
{
    try {
        if (save == nullptr) {
            return make(screen, delegate, mapHost, resTypeId);
        }
        // What a screen writes as it is made (the fighters it sets up, the
        // rows it settles) is one step: a write the save refuses undoes it
        // whole and is told.
        KVESavepoint step(*save, "combat_screen");
        // If this throws, the savepoint is destroyed during unwinding, before the handler below
        // runs, so the handler can ask whether the step was undone. A null result is no failure:
        // the step is still released.
        sg::SGNode* made = make(screen, delegate, mapHost, resTypeId);
        step.releaseOrCommitted();
        return made;
    } catch (const std::exception& failure) {
        // Without a save or a delegate there is nobody to hold the refusal, and a failure that is
        // not an undone save step is not handled here, so both are rethrown unchanged.
        if (save == nullptr || delegate == nullptr || !KVESaveRollbackWatch::takeUndoneFailure(*save)) {
            throw;
        }
        sg::SGLog("The %s screen's step was refused by the save and undone: %s", combatScreenName(screen),
                  failure.what());
        // Must be called inside the handler, where current_exception still refers to this failure.
        delegate->holdRefusal(std::current_exception());
        return nullptr;
    }
}

void KVCombatScreens::openResult(KVCombatScreen screen, KVCombatDelegate* delegate, KVRegionMap* mapHost,
                                 int resTypeId, CppSQLite3DB* save, float fade)
{
    sg::SGNode* result = makeOrRefused(screen, delegate, mapHost, resTypeId, save);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    // Popping uncovers the router beneath the fight; replacing the scene with an empty one would
    // leave the player stuck there.
    if (result == nullptr) {
        sg::SGLog("No %s screen was made; back to the router", combatScreenName(screen));
        director->popSceneWithTransition(fade);
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(result);
    director->replaceScene(sg::SGTransitionFade::create(fade, scene));
}

void KVCombatScreens::clear() { screenMakers().clear(); }

void KVCombatRouterOpener::setMaker(Maker maker) { routerMaker() = std::move(maker); }

namespace {

// The scene is created only once the router exists, so a failure leaves the director untouched and
// both callers can simply return false.
sg::SGScene* routerScene(KVRegionMap* mapHost, KVZoneDelegate* zone)
{
    if (!routerMaker()) {
        return nullptr;
    }
    sg::SGNode* router = routerMaker()(mapHost, zone);
    if (router == nullptr) {
        return nullptr;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(router);
    return scene;
}

}  // namespace

bool KVCombatRouterOpener::push(KVRegionMap* mapHost, KVZoneDelegate* zone)
{
    sg::SGScene* scene = routerScene(mapHost, zone);
    if (scene == nullptr) {
        return false;
    }
    sg::SGDirector::sharedDirector()->pushScene(scene);
    return true;
}

bool KVCombatRouterOpener::replace(KVRegionMap* mapHost, KVZoneDelegate* zone)
{
    sg::SGScene* scene = routerScene(mapHost, zone);
    if (scene == nullptr) {
        return false;
    }
    sg::SGDirector::sharedDirector()->replaceScene(scene);
    return true;
}
