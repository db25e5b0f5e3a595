/*
 * Builds the crew manifest screen and handles its input: a scrolling grid of crew cards with tabs,
 * a filter panel, a sort panel and their toggles. The create call runs init, which sets up an
 * empty grid, restores the stored filter and sort choice, builds the panels from it and only then
 * fills the list. The filter codes, the sort mode and the item count are the state these steps
 * share, so their order matters. Arriving on the screen refreshes the list again, and leaving it
 * either replaces the scene or pops it.
 */
#include "crew/KVStatusCrewList.h"

#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "crew/KVCrewListParts.h"
#include "crew/KVStatusCrewBlobList.h"
#include "crew/KVStatusCrewDetail.h"
#include "crew/KVStatusTalentSummary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewFilterPack.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "render/SGTextureCache.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "models/crew/KVERetainedMember.h"

namespace {

constexpr float kCrewListPopFade = 0.17f;
// The tag init uses to find the title box, whose width places the train button, both panels and
// the toggles.
constexpr int kCrewListTitleBoxTag = 662211;
constexpr int kCrewListToggleSound = 78;

}  // namespace

KVStatusCrewList* KVStatusCrewList::create(KVRegionMap* regionMap)
{
    auto* screen = new KVStatusCrewList();
    // A failed init ends in a plain delete because the screen is not yet in the autorelease pool.
    // The destructor then runs on whatever init had set so far, which is why the pointers start
    // out null.
    if (!screen->init(0, regionMap)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

void KVStatusCrewList::registerMaker()
{
    // Callers reach the screen as a plain node through the shared maker, so they don't depend on
    // this class. A null from create is passed on to them.
    KVCrewListMaker::setFactory([](KVRegionMap* regionMap) -> sg::SGNode* { return create(regionMap); });
}

KVStatusCrewList::~KVStatusCrewList()
{
    // Setting each member to null lets go of the containers taken in init; the cast gives the null
    // the member's type.
    retainMember(crewItems, static_cast<sg::SGArray*>(nullptr));
    retainMember(filterButtons, static_cast<sg::SGArray*>(nullptr));
    retainMember(filters, static_cast<sg::SGDictionary*>(nullptr));
    // The portraits the cards loaded.
    sg::SGTextureCache::sharedTextureCache()->removeTexturesContaining("characters/");
}

bool KVStatusCrewList::isCombatPending()
{
    // A live turn processor has the last word: when there is one, the stored combats are not
    // counted. The database is asked only without it, and with neither the answer is false.
    if (regionMap != nullptr && regionMap->getTurnProcessor() != nullptr) {
        return regionMap->getTurnProcessor()->hasPendingCombat();
    }
    return getGameDb() != nullptr && gamedb::countGameCombatPending(*getGameDb()) > 0;
}

bool KVStatusCrewList::init(int, KVRegionMap* map)
{
    // A missing map ends the build here, so the rest of init uses it without checking.
    if (!sg::SGLayer::init() || map == nullptr) {
        return false;
    }
    borrowFrom(map, map->getStaticData());
    regionMap = map;
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // Loaded before any widget is built, so that the frames in these sheets can be found by name
    // from here on.
    for (const char* sheet : {"sheets/crewbatch.plist", "sheets/crewcombatbatch.plist", "sheets/tradebatch.plist"}) {
        frames->addSpriteFramesWithFile(sheet);
    }
    // The containers must exist before the stored filters are restored and the filter buttons are
    // built further down.
    retainMember(filterButtons, sg::SGArray::create());
    retainMember(filters, sg::SGDictionary::create());
    retainMember(crewItems, sg::SGArray::create());
    // The grid is first built and loaded with no cards; the crew comes in with the refresh at the
    // end of init.
    itemCount = 0;
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    const int w = layerWidth;
    const int h = layerHeight;

    sg::SGSize viewSize(0.0f, 0.0f);
    gridView = createGridWindow(size, this, this, this, sg::SGSize(kCellWidth, kCellHeight), sg::SGSize(150, 57),
                                sg::SGSize(170, 57), sg::SGSize(433, 57), viewSize, "CREW MANIFEST");
    gridView->setItemCount(itemCount);
    addChild(gridView);
    gridView->reloadData();
    // The container's resting height, read while the grid is still empty; key scrolling is given
    // it later.
    gridTopOffset = static_cast<int>(gridView->getContainer()->getPosition().y);
    // Without a title box the width stays 0 and the widgets around the title simply move in
    // towards the centre.
    float titleWidth = 0.0f;
    if (sg::SGNode* titleBox = getChildByTag(kCrewListTitleBoxTag)) {
        titleWidth = titleBox->getContentSize().width;
    }

    const bool pending = isCombatPending();
    // The map is not even asked about orbit while combat is pending.
    const bool orbit = !pending && regionMap->canReturnToOrbit();
    addMainMenuTrio(!pending, true, orbit, menu_selector(KVStatusCrewList::onShipStatus),
                    kitAction(KitAction::Back), kitAction(KitAction::ReturnToOrbit),
                    regionMap->keyLabels());
    buildTabBar();

    // If the button can't be made, the screen goes on without it.
    if (sg::SGMenuItemSprite* train = createSpriteWithHover(
            "btn_autolevel_normal", this, menu_selector(KVStatusCrewList::confirmAutoTrain), this,
            "Auto-Train Talents", "Train all available Talents for the crew shown in the current filter", "")) {
        sg::SGMenu* menu = sg::SGMenu::create(train, nullptr);
        menu->alignItemsHorizontally();
        menu->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
        // Placed left of the title. On a layer 1024 wide with a title of 200, x is 512 - 100 - 79
        // = 333.
        menu->setPosition(sg::SGPoint(w / 2 - titleWidth * 0.5f - 79.0f, static_cast<float>(h - 27)));
        addChild(menu, 1);
    }

    CCGGameDb* db = getGameDb();
    // An id of -1 counts as nothing stored. The defaults then stay: packed value 1, no filter
    // codes and sort mode 4.
    if (KVEGameStateModel* saved = db != nullptr ? db->readGameState(filterStateKey) : nullptr;
        saved != nullptr && saved->getId() != -1) {
        packedFilters = saved->getStateStatus();
        // Code 1, All, is kept out of the set because showing everybody is expressed by an empty
        // set.
        filterCodes = unpackCrewFilters(packedFilters, [](int code) { return code != 1 && isFilterCode(code); });
        if (filterCodes.empty()) {
            sg::SGLog("The crew list's stored filter %d is not a filter set; showing everybody", packedFilters);
        }
        // The dictionary mirrors the codes, keyed by code, while the vector keeps their order.
        for (int code : filterCodes) {
            filters->setObject(sg::SGInteger::create(code), code);
        }
    }
    if (KVEGameStateModel* saved = db != nullptr ? db->readGameState(sortStateKey) : nullptr;
        saved != nullptr && saved->getId() != -1) {
        sortMode = saved->getStateStatus();
    }
    // The panels come before the toggles, which are wired to both of them, and the stored filters
    // come before either, since the filter toggle is told whether a filter is set. The refresh is
    // last, with no scroll position to keep yet.
    buildFilterDropdown(titleWidth);
    buildSortDropdown(titleWidth);
    buildToggles(titleWidth);
    refreshCrewList(false);
    return true;
}

void KVStatusCrewList::buildTabBar()
{
    // The last tab stands for this screen itself, so it has no action.
    crewlistparts::addCrewTabBar(
        this, layerWidth,
        {{"ui_table6_tab_talents_normal", "Talent Manifest", "Overview of the entire crew's Talent set",
          menu_selector(KVStatusCrewList::onTalentManifestTab)},
         {"ui_table6_tab_traits_normal", "Trait List", "View your crew's known Traits",
          menu_selector(KVStatusCrewList::onTraitListTab)},
         {"ui_table6_tab_crewlist_normal", "Main Crew List", "View your crew's vital stats, Jobs and levels",
          nullptr}});
}

void KVStatusCrewList::buildFilterDropdown(float titleWidth)
{
    // The number beside each frame name is the filter code the button stands for. The same codes
    // are packed into the save, so renumbering one changes what stored filters mean. Codes 3, 4
    // and 8 have no button here.
    const std::vector<crewlistparts::PanelRow> rows = {
        {180.0f, 14.0f, {{"btn_filter_all_normal", 1}, {"btn_filter_leveling_normal", 2}, {"btn_filter_injured_normal", 9}}},
        {126.0f,
         14.0f,
         {{"btn_filter_officers_normal", 5},
          {"btn_filter_fighters_normal", 6},
          {"btn_filter_shipops_normal", 7},
          {"btn_filter_crew_craft_normal", 15}}},
        {72.0f, 10.0f, {{"btn_filter_weapon_normal", 16}, {"btn_filter_armor_normal", 17}, {"btn_filter_gear_normal", 18}}},
        {22.0f,
         10.0f,
         {{"zuza_gold_normal", 10},
          {"zuza_red_normal", 11},
          {"zuza_blue_normal", 12},
          {"zuza_green_normal", 13},
          {"zuza_disabled", 14}}},
    };
    // The callback passes the buttons with their codes to addFilterButton; the sort panel keeps no
    // such record and passes an empty one.
    filterDropdown = crewlistparts::addButtonPanel(
        this, rows, menu_selector(KVStatusCrewList::onFilterButton), sg::SGSize(320.0f, 206.0f), "Filter by:", 320, 262,
        static_cast<int>(layerWidth / 2 + titleWidth * 0.5f - 100.0f), layerHeight - 278, 152,
        [this](sg::SGMenuItemSprite* item, int code) { addFilterButton(item, code); });
}

void KVStatusCrewList::buildSortDropdown(float titleWidth)
{
    // These codes are the values of sortMode, which is also stored; the default, 4, is the job
    // button.
    const std::vector<crewlistparts::PanelRow> rows = {
        {74.0f,
         14.0f,
         {{"btn_sort_level_normal", 1},
          {"btn_sort_name_az_normal", 2},
          {"btn_sort_name_za_normal", 3},
          {"btn_sort_job_normal", 4}}},
        {22.0f,
         14.0f,
         {{"btn_sort_name_recruit", 5},
          {"btn_sort_salary_normal", 6},
          {"btn_sort_hp_normal", 7},
          {"btn_sort_mp_normal", 8}}},
    };
    sortDropdown = crewlistparts::addButtonPanel(
        this, rows, menu_selector(KVStatusCrewList::onSortButton), sg::SGSize(240.0f, 100.0f), "Sort by:", 280, 160,
        static_cast<int>(layerWidth / 2 + titleWidth * 0.5f - 46.0f), layerHeight - 228, 100,
        [](sg::SGMenuItemSprite*, int) {});
}

void KVStatusCrewList::buildToggles(float titleWidth)
{
    filterToggleButton = crewlistparts::addToggles(
        this, menu_selector(KVStatusCrewList::onFilterToggle), menu_selector(KVStatusCrewList::onSortToggle),
        !filterCodes.empty(),
        sg::SGPoint(layerWidth / 2 + titleWidth * 0.5f + 66.0f, static_cast<float>(layerHeight - 27)));
    crewlistparts::letTogglesThrough(filterToggleButton, {filterDropdown, sortDropdown});
}

void KVStatusCrewList::onFilterToggle(sg::SGObject*)
{
    playSoundEffect(kCrewListToggleSound, false);
    // A second press closes the panel again. Hiding the other one keeps the two from being open
    // together, and onSortToggle does the same in reverse.
    filterDropdown->setVisible(!filterDropdown->isVisible());
    sortDropdown->setVisible(false);
}

void KVStatusCrewList::onSortToggle(sg::SGObject*)
{
    playSoundEffect(kCrewListToggleSound, false);
    sortDropdown->setVisible(!sortDropdown->isVisible());
    filterDropdown->setVisible(false);
}

void KVStatusCrewList::rebuildHud()
{
    crewlistparts::rebuildHud(this, hud, regionMap, getGameData() != nullptr ? getGameData()->getMoney() : 0);
}

void KVStatusCrewList::gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int itemIndex)
{
    // A touch may carry an index outside the grid's current items, so it is checked before the
    // member is looked up.
    if (gridView == nullptr || itemIndex < 0 || itemIndex >= gridView->getItemCount()) {
        return;
    }
    KVEGameCharacterModel* member = memberAt(itemIndex);
    if (member == nullptr) {
        return;
    }
    crewlistparts::openSheet(this, this, member, regionMap);
}

void KVStatusCrewList::onTraitListTab(sg::SGObject*)
{
    // Input goes off first so that a second tap can't start another scene change while this one is
    // under way.
    setInputEnabled(false);
    KVStatusCrewBlobList* traits = KVStatusCrewBlobList::create(regionMap);
    if (traits != nullptr) {
        // The trait list takes over the filter and sort in use here. It is already built by then,
        // so it needs the refresh to apply them.
        traits->setFilterState(packedFilters);
        traits->setSortState(sortMode);
        traits->refreshCrewList(false);
    }
    crewlistparts::replaceWith(this, traits, "trait list");
}

void KVStatusCrewList::onTalentManifestTab(sg::SGObject*)
{
    setInputEnabled(false);
    crewlistparts::replaceWith(this, KVStatusTalentSummary::create(regionMap), "talent manifest");
}

void KVStatusCrewList::onShipStatus(sg::SGObject*) { crewlistparts::openShipStatus(this, regionMap); }

void KVStatusCrewList::onCargoList(sg::SGObject*)
{
    // The HUD's cargo tray opens the hold in place of this screen (its host
    // mode replaces).
    if (hud != nullptr) {
        hud->openCargoList();
    }
}

void KVStatusCrewList::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // The screen that opened this one turned input off for the change.
    setInputEnabled(true);
    // Input is already back on at this point, so a screen without a grid still responds.
    if (gridView == nullptr) {
        return;
    }
    // Runs on each arrival, so changes made on a screen opened from here show up on return.
    refreshCrewList(true);
    const sg::SGPoint kept = gridView->getContentOffset();
    gridView->reloadData();
    // The offset is put back only when the cards need more than one row. With 3 columns, 3 cards
    // stay where the reload puts them, while 4 cards get the old offset back.
    if (itemCount > gridView->getColumns()) {
        gridView->setContentOffset(kept, false);
    }
}

void KVStatusCrewList::keyReleased(int keyCode) { keyDown(keyCode); }

void KVStatusCrewList::keyDown(int keyCode)
{
    // Scrolling comes before the map check because it needs no key action from the map.
    scrollByKey(keyCode, gridView, gridTopOffset, -1);
    if (regionMap == nullptr) {
        return;
    }
    switch (regionMap->keyActionOf(keyCode)) {
    case 6008:
        setInputEnabled(false);
        sg::SGDirector::sharedDirector()->popSceneWithTransition(kCrewListPopFade);
        break;
    case 6009: onCargoList(this); break;
    case 6011: onShipStatus(this); break;
    case 6044:
        // Combat is checked afresh at the key press instead of relying on the answer init got when
        // it built the menu.
        if (!isCombatPending()) {
            returnToQuadrant();
        }
        break;
    default: break;
    }
}

void KVStatusCrewList::keyBackClicked()
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kCrewListPopFade);
}
