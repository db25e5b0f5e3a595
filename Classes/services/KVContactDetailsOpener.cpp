/*
 * Holds one maker for the whole program; push wraps the screen it makes in a new scene and fades
 * to it.
 */
#include "services/KVContactDetailsOpener.h"

#include <utility>

#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"

namespace {

KVContactDetailsOpener::Maker& contactDetailsMaker()
{
    // Constructed on first use, so setMaker works even from another file's static initializer.
    static KVContactDetailsOpener::Maker registered;
    return registered;
}

}  // namespace

void KVContactDetailsOpener::setMaker(Maker m) { contactDetailsMaker() = std::move(m); }

bool KVContactDetailsOpener::push(KVZoneDelegate* zone, KVRegionMap* map, int contactId)
{
    // Calling an empty std::function throws, so an unregistered maker counts as no screen.
    sg::SGNode* screen = contactDetailsMaker() ? contactDetailsMaker()(zone, map, contactId) : nullptr;
    if (screen == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
    return true;
}
