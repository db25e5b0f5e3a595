/*
 * Hands setBlackMarketOpeners the two functions that open the black market screens. The access
 * screen becomes a scene of its own, pushed over the running one, while the exchange opens inside
 * the contact screen. Each function returns false when it opened nothing.
 */
#include "app/KVShellScreens.h"
#include "services/KVBlackMarketScreens.h"

#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "trade/KVZoneExchangeOpeners.h"
#include "ui/KVLayer.h"
#include "zone/market/KVZoneMarketOps.h"

namespace {

bool showBlackMarketAccess(KVLayer* sponsorScreen, KVZoneDelegate* zoneDelegate, int contactId, int serviceLevel,
                           KVRegionMap* regionMap)
{
    KVZoneMarketOps* screen = KVZoneMarketOps::create(zoneDelegate, contactId, serviceLevel, regionMap);
    if (screen == nullptr) {
        return false;
    }
    // Switched off only after the null check, so a screen that could not be made leaves the
    // sponsor usable. With no sponsor the screen still opens.
    if (sponsorScreen != nullptr) {
        sponsorScreen->setInputEnabled(false);
    }
    screen->setSponsorScreen(sponsorScreen);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(0.18f, scene));
    return true;
}

bool showBlackMarketExchange(KVLayer* contactScreen, KVZoneDelegate* zoneDelegate, int tier, KVRegionMap* regionMap)
{
    // The contact screen is both the parent and the receiver of the hook below, so there is no
    // exchange without it.
    if (contactScreen == nullptr) {
        return false;
    }
    // The exchange is the contact screen's child: it never outlives it.
    return exchangeopen::openBlackMarket(zoneDelegate, regionMap, tier, contactScreen,
                                         [contactScreen](int code, int value) {
                                             contactScreen->screenHook(code, value);
                                         }) != nullptr;
}

}  // namespace

void registerBlackMarketScreens() { setBlackMarketOpeners(showBlackMarketAccess, showBlackMarketExchange); }
