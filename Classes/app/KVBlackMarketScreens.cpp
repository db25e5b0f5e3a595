#include "services/KVBlackMarketScreens.h"

#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "zone/market/KVZoneMarketOps.h"

bool openBlackMarketAccess(KVLayer* sponsorScreen, KVZoneDelegate* zoneDelegate, int contactId, int serviceLevel,
                           KVRegionMap* regionMap)
{
    KVZoneMarketOps* screen = KVZoneMarketOps::create(zoneDelegate, contactId, serviceLevel, regionMap);
    if (screen == nullptr) {
        return false;
    }
    if (sponsorScreen != nullptr) {
        sponsorScreen->setInputEnabled(false);
    }
    screen->setSponsorScreen(sponsorScreen);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(0.18f, scene));
    return true;
}
