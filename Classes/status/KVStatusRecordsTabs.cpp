/*
 * Builds the shared foot of a records screen and moves the game from one such screen to the next.
 * The helpers keep no state of their own: what they build is added to the layer passed in, and the
 * tray's figures are read afresh from the region map, its database and the ship's figure. A caller
 * brings its own menu handlers, and switchTo replaces the whole running scene.
 */
#include "status/KVStatusRecordsTabs.h"

#include "base/SGArray.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CombatPending.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "state/KVMapShipSprite.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "ui/KVLayer.h"

namespace KVStatusRecordsTabs {

sg::SGMenu* addTabBar(KVLayer* screen, sg::SEL_MenuHandler awards, sg::SEL_MenuHandler scores,
                      sg::SEL_MenuHandler log, bool logFirst)
{
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    struct Tab {
        const char* frame;
        sg::SEL_MenuHandler selector;
    };
    const Tab awardsTab{"ui_table6_tab_awards_normal", awards};
    const Tab scoresTab{"ui_table6_tab_scores_normal", scores};
    const Tab logTab{"ui_table6_tab_clog_normal", log};
    const Tab tabs[] = {logFirst ? logTab : awardsTab, scoresTab, logFirst ? awardsTab : logTab};
    // A tab whose button could not be made is left out; the alignment runs after the loop, so the
    // remaining tabs close up without a gap.
    for (const auto& tab : tabs) {
        if (sg::SGMenuItemSprite* item = screen->createImageButton(tab.frame, screen, tab.selector, -1, true)) {
            menu->addChild(item);
        }
    }
    menu->alignItemsHorizontallyWithPadding(5);
    menu->setAnchorPoint(sg::SGPoint(0, 0.5f));
    menu->setPosition(sg::SGPoint(screen->getContentSize().width / 2 + 8, 35));
    screen->addChild(menu, 1);
    return menu;
}

void addMenuAndCreditTray(KVLayer* screen, KVRegionMap* map, int width, sg::SEL_MenuHandler statusSelector,
                          sg::SEL_MenuHandler backSelector, sg::SEL_MenuHandler orbitSelector, bool waitForFight)
{
    CCGGameDb* db = map->getGameDb();
    // The null test comes before the count, so without a database the map button stays on.
    // canReturnToOrbit() is asked only when toMap holds.
    const bool toMap = !waitForFight || db == nullptr || gamedb::countGameCombatPending(*db) < 1;
    screen->addMainMenuTrio(toMap, true, toMap && map->canReturnToOrbit(), statusSelector, backSelector,
                            orbitSelector, map->keyLabels());
    KV2GameDataModel* game = map->getGameData();
    KVMapShipSprite* figure = map->getShipFigure();
    KVEShipComponentModel* summary = figure != nullptr ? figure->getShipSummary() : nullptr;
    // Any link of this chain may be null; the ship id, money, cargo and hold figures then fall
    // back to 0.
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : 0;
    screen->updateCreditTray(screen, width, game != nullptr ? game->getMoney() : 0,
                             db != nullptr ? gamedb::sumShipCargoCount(*db, shipId) : 0,
                             summary != nullptr ? summary->getHoldsCargo() : 0);
}

bool switchTo(KVLayer* from, sg::SGNode* screen, const char* missing)
{
    // Off first, so no second tap can start another switch during the fade; a null screen turns it
    // on again.
    from->setInputEnabled(false);
    if (screen == nullptr) {
        from->setInputEnabled(true);
        from->showNotice(missing);
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kSwitchFade, scene));
    return true;
}

}  // namespace KVStatusRecordsTabs
