/*
 * Gives the screens of the cargo group their common ground: taking on the map's databases, framing
 * and filling a table window, adding tabs, menu trio and HUD footer, and leaving for another
 * screen. A screen is set up through initOnMap, and the measures from layoutTableWindow then feed
 * addTableWindow and addEmptyLabel. Leaving goes either through replaceWith, which swaps the
 * running scene, or through popGroup, which pops it. Both turn the screen's input off first, and
 * replaceWith turns it on again when there is nothing to switch to.
 */
#include "status/KVStatusCargoTabs.h"

#include <algorithm>
#include <cstdio>

#include "db/gamedb/CombatPending.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "status/KVStatusCargoList.h"
#include "status/KVStatusMain.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVLayer.h"

void KVStatusGroupScreen::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVStatusGroupScreen::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVStatusGroupScreen::keyBackClicked() { statustabs::popGroup(this); }

void KVStatusGroupScreen::onShipStatus(sg::SGObject*)
{
    // replaceWith turns input off as well, and turns it back on if KVStatusMain::create gave null,
    // so a failed switch leaves this screen usable.
    setInputEnabled(false);
    statustabs::replaceWith(this, KVStatusMain::create(1, regionMap), "Ship Status screen");
}

bool KVStatusGroupScreen::initOnMap(KVRegionMap* host)
{
    // The host is tested before anything is read from it, and the layer's own init runs first
    // because the content size is read further down.
    if (!KVLayer::init() || host == nullptr) {
        return false;
    }
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("sheets/tradebatch.plist");
    frames->addSpriteFramesWithFile("sheets/statusbatch.plist");
    borrowFrom(host, host->getStaticData());
    regionMap = host;
    layerWidth = static_cast<int>(getContentSize().width);
    layerHeight = static_cast<int>(getContentSize().height);
    return getGameDb() != nullptr;
}

int KVStatusGroupScreen::actionOfKey(int keyCode) { return regionMap != nullptr ? regionMap->keyActionOf(keyCode) : 0; }

namespace statustabs {

namespace {

void addWindowFrame(KVLayer* screen, const char* frame, sg::SGRect insets, sg::SGPoint at, sg::SGSize size)
{
    // A frame that cannot be made leaves out just that piece of the window. The anchor at the
    // lower left makes "at" the corner of the piece, not its middle.
    if (auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets)) {
        s->setAnchorPoint(sg::SGPoint(0, 0));
        s->setContentSize(size);
        s->setPosition(at);
        screen->addChild(s);
    }
}

}  // namespace

void reloadKeepingOffset(sg::extension::SGTableView* table, int& offsetY)
{
    // The offset is read before the reload, which may move the container. offsetY takes the
    // container's position after the reload but before the old offset is put back, so it is the
    // freshly loaded top and not where the player has scrolled to.
    const sg::SGPoint offset = table->getContentOffset();
    table->reloadData();
    offsetY = static_cast<int>(table->getContainer()->getPosition().y);
    table->setContentOffset(offset, false);
}

TableLayout layoutTableWindow(KVLayer* screen, float listShare, float detailShare)
{
    const int sw = static_cast<int>(screen->getContentSize().width);
    const int sh = static_cast<int>(screen->getContentSize().height);
    // The window has a smallest size: a screen 1024 wide gives 1014, while one 800 wide still
    // gives 860.
    const int w = std::max(sw - 10, 860);
    const int h = std::max(sh - 120, 560);
    // With w = 1014 the inner width is 974; shares of 0.4 and 0.6 give 389 and 584, so one point
    // is lost to the truncation.
    const int list = static_cast<int>(static_cast<float>(w - 40) * listShare);
    const int detail = static_cast<int>(static_cast<float>(w - 40) * detailShare);
    const auto f = [](int v) { return static_cast<float>(v); };
    addWindowFrame(screen, "ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(5, 50),
                   sg::SGSize(f(w), f(h + 66)));
    // The list box runs from 24 to list + 24, so starting the detail box at list + 34 leaves ten
    // points between them. Shares adding up to more than 1 would push the detail box towards and
    // past the right edge of the body.
    addWindowFrame(screen, "ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(f(list + 34), 96),
                   sg::SGSize(f(detail), f(h - 56)));
    addWindowFrame(screen, "ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(24, 96),
                   sg::SGSize(f(list), f(h - 56)));
    // The well sits six points inside the list box on every side: 24 + 6, 96 + 6, and twelve less
    // in width and height.
    addWindowFrame(screen, "ui_table5_inner.png", sg::SGRect(0, 0, 0, 0), sg::SGPoint(30, 102),
                   sg::SGSize(f(list - 12), f(h - 68)));
    TableLayout layout;
    layout.windowSize = sg::SGSize(f(w), f(h));
    layout.tablePosition = sg::SGPoint(32, 103);
    layout.tableSize = sg::SGSize(f(list - 18), f(h - 124));
    layout.detailSize = sg::SGSize(f(detail - 48), f(h - 34));
    layout.detailPosition = sg::SGPoint(f(list + 48), 103);
    return layout;
}

sg::extension::SGTableView* addTableWindow(KVLayer* screen, const TableLayout& layout,
                                           sg::extension::SGTableViewDataSource* source,
                                           sg::extension::SGTableViewDelegate* delegate, const char* title,
                                           int& offsetY)
{
    // The view is 118 taller than the layout's table size: for h = 560 that is 436 + 118 = 554.
    // addEmptyLabel centres on the smaller size.
    sg::SGSize viewSize(layout.tableSize.width, layout.tableSize.height + 118);
    sg::extension::SGTableView* table =
        screen->createTableWindow(screen->getContentSize(), screen, source, delegate, sg::SGSize(150, 57),
                                  sg::SGSize(150, 57), sg::SGSize(564, 57), viewSize, title);
    if (table == nullptr) {
        return nullptr;
    }
    table->setPosition(layout.tablePosition);
    // The table is added here just when it has no parent yet, so a table already placed by
    // createTableWindow is not added twice.
    if (table->getParent() == nullptr) {
        screen->addChild(table, 1);
    }
    table->reloadData();
    offsetY = static_cast<int>(table->getContainer()->getPosition().y);
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVStatusCargoList::kTitleTag))) {
        label->setString(title);
    }
    return table;
}

sg::SGLabelBMFont* addEmptyLabel(KVLayer* screen, const TableLayout& layout, const char* text)
{
    sg::SGLabelBMFont* label =
        screen->createLabel(text, layout.tableSize.width - 200, -1, "fonts/kv2_font_body_italics.fnt");
    if (label != nullptr) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(layout.tablePosition.x + layout.tableSize.width * 0.5f,
                                       layout.tablePosition.y + layout.tableSize.height * 0.5f));
        label->setScale(1.2f);
        label->setVisible(false);
        screen->addChild(label, 2);
    }
    return label;
}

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
        // A button that cannot be made is left out, and the others close up because the alignment
        // runs after the loop.
        if (sg::SGMenuItemSprite* button = screen->createImageButton(tab.frame, screen, tab.selector, -1, true)) {
            menu->addChild(button);
        }
    }
    menu->alignItemsHorizontallyWithPadding(5);
    menu->setAnchorPoint(sg::SGPoint(0, 0.5f));
    const int half = static_cast<int>(screen->getContentSize().width) / 2;
    menu->setPosition(sg::SGPoint(static_cast<float>(half + 8), 35));
    // In the window's bottom box, under the HUD.
    screen->addChild(menu, 1);
}

bool combatPending(KVRegionMap* host)
{
    // The order of the tests guards the dereference; a missing host or database counts as no
    // combat pending.
    return host != nullptr && host->getGameDb() != nullptr && gamedb::countGameCombatPending(*host->getGameDb()) >= 1;
}

KVRegionMapHudEverywhere* addChrome(KVLayer* screen, KVRegionMap* host, sg::SEL_MenuHandler shipStatus,
                                    sg::SEL_MenuHandler back, sg::SEL_MenuHandler orbit)
{
    // Read once, so that Back and Return to Orbit answer to the same state. The host must not be
    // null here, though combatPending accepts that.
    const bool pending = combatPending(host);
    screen->addMainMenuTrio(true, !pending, !pending && host->canReturnToOrbit(), shipStatus, back, orbit,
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
    // The null test comes after input is off, so this path has to turn it on again; the path that
    // succeeds leaves it off because the screen is on its way out.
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
        // The mode is set before the rebuild so that the rebuild already works on the stash. A
        // null list is returned as it is, and replaceWith answers it with a notice.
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
