#include "status/KVStatusCargoTabs.h"

#include <cstdio>

#include "db/gamedb/CCGGameDb.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "status/KVStatusCargoList.h"
#include "ui/KVLayer.h"

namespace statustabs {

void addTabBar(KVLayer* screen, sg::SEL_MenuHandler cargo, sg::SEL_MenuHandler records, sg::SEL_MenuHandler mission,
               sg::SEL_MenuHandler cache)
{
    const struct {
        const char* frame;
        sg::SEL_MenuHandler selector;
    } tabs[] = {{"ui_table6_tab_cargo_normal", cargo},
                {"ui_table6_tab_records_normal", records},
                {"ui_table6_tab_mission_normal", mission},
                {"ui_table6_tab_cache_normal", cache}};
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    for (const auto& tab : tabs) {
        if (sg::SGMenuItemSprite* button = screen->createImageButton(tab.frame, screen, tab.selector, -1, true)) {
            menu->addChild(button);
        }
    }
    menu->alignItemsHorizontallyWithPadding(5);
    menu->setAnchorPoint(sg::SGPoint(0, 0.5f));
    const int half = static_cast<int>(screen->getContentSize().width) / 2;
    menu->setPosition(sg::SGPoint(static_cast<float>(half + 8), 35));
    // Over the HUD footer's strip, in the window's bottom box.
    screen->addChild(menu, 24);
}

bool combatPending(KVRegionMap* host)
{
    return host != nullptr && host->getGameDb() != nullptr && host->getGameDb()->countGameCombatPending() >= 1;
}

KVRegionMapHudEverywhere* addChrome(KVLayer* screen, KVRegionMap* host, sg::SEL_MenuHandler shipStatus)
{
    const bool pending = combatPending(host);
    screen->addMainMenuTrio(true, !pending, !pending && host->getLandedZoneId() > 0, shipStatus,
                            menu_selector(KVLayer::onPopScene), menu_selector(KVLayer::onReturnToOrbit),
                            host->keyLabels());
    KVRegionMapHudEverywhere* hud = KVRegionMapHudEverywhere::create();
    if (hud != nullptr) {
        hud->setDelegate(host);
        KV2GameDataModel* data = host->getGameData();
        hud->buildFooter(KVRegionMapHudEverywhere::kHostPops, data != nullptr ? data->getMoney() : 0);
        screen->addChild(hud, 23);
    }
    return hud;
}

bool replaceWith(KVLayer* screen, sg::SGNode* next, const char* name)
{
    screen->setInputEnabled(false);
    if (next == nullptr) {
        sg::SGLog("The %s could not be built: the screen stays", name);
        char text[256];
        std::snprintf(text, sizeof text, "The %s is not available.", name);
        screen->showNotice(text);
        screen->setInputEnabled(true);
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(next);
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kTabFade, scene));
    return true;
}

sg::SGNode* makeCacheList(KVRegionMap* host)
{
    KVStatusCargoList* list = KVStatusCargoList::create(host);
    if (list != nullptr) {
        list->setListMode(KVStatusCargoList::kStashMode);
        list->rebuildList();
        list->setTitle(KVStatusCargoList::kCacheTitle);
    }
    return list;
}

void popGroup(KVLayer* screen)
{
    screen->setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kPopFade);
}

}  // namespace statustabs
