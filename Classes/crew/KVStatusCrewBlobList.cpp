/*
 * Shows the ship's crew as a grid of square cards with star, job icons, name and traits, narrowed
 * by filter codes and ordered by a sort code. Init builds the grid empty, reads the stored codes,
 * then makes the panels and toggles that depend on them, and last calls refreshCrewList. That
 * method is where the shown members and their trait texts are rebuilt together, and the grid
 * callbacks, the star buttons and the character sheet's paging all index into that result. Filter
 * and sort presses go back through refreshCrewList, while a star press only redraws the cards.
 */
#include "crew/KVStatusCrewBlobList.h"

#include <algorithm>
#include <exception>
#include <string>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "crew/KVCrewListParts.h"
#include "crew/KVStatusCrewDetail.h"
#include "crew/KVStatusCrewList.h"
#include "crew/KVStatusTalentSummary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewFilterPack.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEGameStateModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "panels/KVCrewCell.h"
#include "rules/KVStarMarks.h"
#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "ui/KVLabelFit.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVSenderInteger.h"

namespace {

constexpr float kBlobListPopFade = 0.17f;
constexpr int kBlobListTitleBoxTag = 662211;
constexpr int kBlobListStarPriority = -998;
constexpr int kBlobListFilterSound = 20;
constexpr int kBlobListStarSound = 78;
constexpr const char* kBlobListJobFallback = "icon_job_question.png";

// A job without an icon frame in the sheets shows the question mark.
std::string blobListJobIcon(CCGDataDb* data, int jobType)
{
    // The name is checked against the loaded frames, so the sprite sheets must be in the cache
    // before a card is built. Without a data db the question mark is used directly.
    std::string icon = data != nullptr ? data->readJobConfigIcon(jobType) : std::string(kBlobListJobFallback);
    if (sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(icon.c_str()) == nullptr) {
        icon = kBlobListJobFallback;
    }
    return icon;
}

// A node that is missing or no sprite, or a frame name the cache does not know, leaves the picture
// as it was. On a reused card that would be the previous member's picture, which is why job icons
// are resolved through blobListJobIcon first.
void blobListLendFrame(sg::SGNode* node, const std::string& frame)
{
    auto* sprite = dynamic_cast<sg::SGSprite*>(node);
    sg::SGSpriteFrame* source = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str());
    if (sprite != nullptr && source != nullptr) {
        sprite->setDisplayFrame(source);
    }
}

// A dynamic_cast of null gives null, so callers may pass the result of getChildByTag without
// checking it.
void blobListSetText(sg::SGNode* node, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        label->setString(text.c_str());
    }
}

}  // namespace

// Init fails on a null map, and the half-made screen is then deleted here. A finished screen is
// autoreleased, so the caller has to add it to a scene or retain it.
KVStatusCrewBlobList* KVStatusCrewBlobList::create(KVRegionMap* regionMap)
{
    auto* screen = new KVStatusCrewBlobList();
    if (!screen->initWithRegionMap(0, regionMap)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVStatusCrewBlobList::~KVStatusCrewBlobList()
{
    // These two arrays are not children of the layer, so no parent holds them. Setting them to
    // null through retainMember drops the references taken in initWithRegionMap and
    // refreshCrewList.
    retainMember(shownCrew, static_cast<sg::SGArray*>(nullptr));
    retainMember(filterButtons, static_cast<sg::SGArray*>(nullptr));
}

// The running turn processor decides when there is one; the count of pending rows in the save is
// asked only without it. With neither a processor nor a db the answer is false.
bool KVStatusCrewBlobList::isCombatPending()
{
    if (regionMap != nullptr && regionMap->getTurnProcessor() != nullptr) {
        return regionMap->getTurnProcessor()->hasPendingCombat();
    }
    return getGameDb() != nullptr && gamedb::countGameCombatPending(*getGameDb()) > 0;
}

bool KVStatusCrewBlobList::initWithRegionMap(int, KVRegionMap* map)
{
    if (!sg::SGLayer::init() || map == nullptr) {
        return false;
    }
    borrowFrom(map, map->getStaticData());
    regionMap = map;
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // Cards, buttons and blobListJobIcon look frames up by name, so the sheets are loaded ahead of
    // everything that draws.
    for (const char* sheet : {"sheets/crewbatch.plist", "sheets/crewcombatbatch.plist", "sheets/tradebatch.plist"}) {
        frames->addSpriteFramesWithFile(sheet);
    }
    // Both arrays must exist before the rest of init: buildFilterPanel adds its buttons to
    // filterButtons, and the grid's callbacks read shownCrew through memberAt.
    retainMember(filterButtons, sg::SGArray::create());
    retainMember(shownCrew, sg::SGArray::create());
    shownCount = 0;
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);

    sg::SGSize viewSize(0.0f, 0.0f);
    gridView = createGridWindow(size, this, this, this, sg::SGSize(kCellSize, kCellSize), sg::SGSize(150, 57),
                                sg::SGSize(150, 57), sg::SGSize(433, 57), viewSize, "CREW BY TRAITS");
    // This first load has no items. The real members arrive with refreshCrewList at the end of
    // init, once the stored filter and sort codes are known.
    gridView->setItemCount(shownCount);
    addChild(gridView);
    gridView->reloadData();
    // Panels and toggles are placed from the middle of the screen plus half the title's width.
    // With a layer 1280 wide and a title of 200, the toggles stand at x 640 + 100 + 66 = 806, the
    // filter panel at 640 and the sort panel at 694. Without a title box the width counts as 0.
    float titleWidth = 0.0f;
    if (sg::SGNode* titleBox = getChildByTag(kBlobListTitleBoxTag)) {
        titleWidth = titleBox->getContentSize().width;
    }

    const bool pending = isCombatPending();
    const bool orbit = regionMap->canReturnToOrbit();
    // The status button, like the back button, leaves the crew screens for
    // the screen below them.
    addMainMenuTrio(!pending, true, orbit, kitAction(KitAction::Back),
                    kitAction(KitAction::Back), kitAction(KitAction::ReturnToOrbit),
                    regionMap->keyLabels());
    crewlistparts::addCrewTabBar(
        this, layerWidth,
        {{"ui_table6_tab_crewlist_normal", "Main Crew List", "View your crew's vital stats, Jobs and levels",
          menu_selector(KVStatusCrewBlobList::onCrewListTab)},
         {"ui_table6_tab_traits_normal", "Trait List", "View your crew's known Traits", nullptr},
         {"ui_table6_tab_talents_normal", "Talent Manifest", "Overview of the entire crew's Talent set",
          menu_selector(KVStatusCrewBlobList::onTalentManifestTab)}});

    // The selection the crew screens share; a code this screen has no rule
    // for stays selected and is written back.
    CCGGameDb* db = getGameDb();
    // A row with id -1 counts as nothing stored. The codes must be read before the panels are
    // built, because registerFilterButton and the lamp in buildToggles take their first state from
    // filterCodes.
    if (KVEGameStateModel* saved = db != nullptr ? db->readGameState(kFilterStateType) : nullptr;
        saved != nullptr && saved->getId() != -1) {
        filterState = saved->getStateStatus();
        // Code 1 is the button that empties the selection in onFilterButton, not a filter of its
        // own, so the test passed here singles it out.
        filterCodes = unpackCrewFilters(filterState, [](int code) { return code != 1; });
        // What is left of the value once its pairs are taken off: 1 for a
        // well-formed one.
        while (filterState > 0 && filterState != 1) {
            // Each division drops the last two digits, one code. A stored 10205 goes to 102 and
            // then to 1, where the loop stops; a 205 without the leading 1 goes to 2 and then to
            // 0, which also ends it.
            filterState /= 100;
        }
    }
    if (KVEGameStateModel* saved = db != nullptr ? db->readGameState(kSortStateType) : nullptr;
        saved != nullptr && saved->getId() != -1) {
        sortState = saved->getStateStatus();
    }
    // The order matters: buildToggles hands both panels to letTogglesThrough, so they have to be
    // made first.
    buildFilterPanel(titleWidth);
    buildSortPanel(titleWidth);
    buildToggles(titleWidth);
    refreshCrewList(false);
    return true;
}

void KVStatusCrewBlobList::buildFilterPanel(float titleWidth)
{
    // The second value of each button is the code that passesFilter switches on, except 1, which
    // clears the selection. Codes 3 and 4 have a rule there but no button here, so they can only
    // come from the stored selection and stay until the first button clears it.
    const std::vector<crewlistparts::PanelRow> rows = {
        {126.0f, 14.0f, {{"btn_filter_all_normal", 1}, {"btn_filter_leveling_normal", 2}, {"btn_filter_injured_normal", 9}}},
        {74.0f,
         14.0f,
         {{"btn_filter_officers_normal", 5},
          {"btn_filter_fighters_normal", 6},
          {"btn_filter_shipops_normal", 7},
          {"btn_filter_crew_craft_normal", 15}}},
        {22.0f,
         10.0f,
         {{"zuza_gold_normal", 10},
          {"zuza_red_normal", 11},
          {"zuza_blue_normal", 12},
          {"zuza_green_normal", 13},
          {"zuza_disabled", 14}}},
    };
    filterPanel = crewlistparts::addButtonPanel(
        this, rows, menu_selector(KVStatusCrewBlobList::onFilterButton), sg::SGSize(280.0f, 152.0f), "Filter by:", 280,
        210, static_cast<int>(layerWidth / 2 + titleWidth * 0.5f - 100.0f), layerHeight - 278, 152,
        [this](sg::SGMenuItemSprite* item, int code) { registerFilterButton(item, code); });
}

void KVStatusCrewBlobList::buildSortPanel(float titleWidth)
{
    // These codes go into sortState and pick the order in refreshCrewList. The buttons get no
    // selection frame, so the callback for each made button has nothing to do.
    const std::vector<crewlistparts::PanelRow> rows = {
        {74.0f, 14.0f, {{"btn_sort_level_normal", 1}, {"btn_sort_name_az_normal", 2}, {"btn_sort_name_za_normal", 3}}},
        {22.0f,
         14.0f,
         {{"btn_sort_job_normal", 4}, {"btn_sort_name_recruit", 5}, {"btn_sort_salary_normal", 6}}},
    };
    sortPanel = crewlistparts::addButtonPanel(
        this, rows, menu_selector(KVStatusCrewBlobList::onSortButton), sg::SGSize(240.0f, 100.0f), "Sort by:", 280, 160,
        static_cast<int>(layerWidth / 2 + titleWidth * 0.5f - 46.0f), layerHeight - 228, 100,
        [](sg::SGMenuItemSprite*, int) {});
}

void KVStatusCrewBlobList::buildToggles(float titleWidth)
{
    // The lamp starts lit when the stored selection holds any code, including one that has no
    // button in the panel.
    filterToggle = crewlistparts::addToggles(
        this, menu_selector(KVStatusCrewBlobList::showFilterPanel), menu_selector(KVStatusCrewBlobList::showSortPanel),
        !filterCodes.empty(),
        sg::SGPoint(layerWidth / 2 + titleWidth * 0.5f + 66.0f, static_cast<float>(layerHeight - 27)));
    crewlistparts::letTogglesThrough(filterToggle, {filterPanel, sortPanel});
}

void KVStatusCrewBlobList::registerFilterButton(sg::SGMenuItemSprite* button, int code)
{
    // The frame's first state comes from filterCodes. The button is then kept in filterButtons so
    // that onFilterButton can update all the frames after each press.
    crewlistparts::addFilterBox(button, code,
                                std::find(filterCodes.begin(), filterCodes.end(), code) != filterCodes.end());
    filterButtons->addObject(button);
}

void KVStatusCrewBlobList::showFilterPanel(sg::SGObject*)
{
    // Both panels drop from the same toggles and overlap, so opening one closes the other.
    sortPanel->setVisible(false);
    filterPanel->setVisible(true);
}

void KVStatusCrewBlobList::showSortPanel(sg::SGObject*)
{
    filterPanel->setVisible(false);
    sortPanel->setVisible(true);
}

bool KVStatusCrewBlobList::passesFilter(KVEGameCharacterModel* m, int code)
{
    // The job sums come from the save's rows.
    auto skills = [&]() -> KVEJobModel* {
        // The sums are read from the db only for codes 6 and 7, once per member and per code
        // tested, and are stored on the member's model. Without a db the model's present skills
        // are used, which may be null.
        if (getGameDb() != nullptr) {
            m->setJobSkills(gamedb::sumGameCharacterJobSkills(*getGameDb(), m->getId()));
        }
        return m->getJobSkills();
    };
    // Tests a single code; passesFilterSelection combines the answers for the whole selection.
    switch (code) {
    case 2: return kvcrewcell::hasLevelUp(m);
    case 3: return m->getStatus() == 1;
    case 4: return m->getStatus() == 2;
    case 5: return m->getCrewTypeId() != 3;
    case 6: {
        KVEJobModel* s = skills();
        return s != nullptr && (s->getSkLightFirearms() != 0 || s->getSkHeavyFirearms() != 0 || s->getSkMelee() != 0);
    }
    case 7: {
        KVEJobModel* s = skills();
        return s != nullptr && (s->getSkShipOps() != 0 || s->getSkPilot() != 0 || s->getSkElectronics() != 0 ||
                                s->getSkGunnery() != 0 || s->getSkRepair() != 0 || s->getSkNavigation() != 0);
    }
    case 9: {
        // A member without a kind has no maximum: half of nothing.
        const double maximum = m->getCharacterType() != nullptr ? m->getMaxHealth() : 0;
        // Both conditions must hold. The half is taken in doubles so that an odd maximum is not
        // rounded: with a maximum of 45 the limit is 22.5, so health 22 passes and 23 does not,
        // and spirit must be 50 or less as well. Without a kind the limit is 0.
        return static_cast<double>(m->getHealth()) <= maximum / 2.0 && m->getSpirit() <= 50;
    }
    case 10:
    case 11:
    case 12:
    // Codes 10 to 13 stand for star values 1 to 4, so code 12 asks for star 3. Code 14 asks for no
    // star, value 0.
    case 13: return m->getIsStarred() == code - 9;
    case 14: return m->getIsStarred() == 0;
    case 15:
        return getDataDb() != nullptr &&
               getDataDb()->hasJobConfigOption1InRange(m->getJobType(), m->getJobType2(), m->getJobType3());
    // A code without a rule lets everybody through, so a selection stored with such a code does
    // not empty the list.
    default: return true;
    }
}

void KVStatusCrewBlobList::storeFilters()
{
    // An emptied selection keeps the value last packed.
    filterState = crewlistparts::storeFilterCodes(this, getGameDb(), kFilterStateType, filterCodes, filterState);
}

void KVStatusCrewBlobList::onFilterButton(sg::SGObject* sender)
{
    // Input is off while the selection is stored and the list rebuilt, and comes back on the last
    // line whether or not the code was usable. The panel stays open so that several filters can be
    // pressed in a row.
    setInputEnabled(false);
    playSoundEffect(kBlobListFilterSound, false);
    const int code = senderInteger(sender);
    if (code > 0) {
        auto at = std::find(filterCodes.begin(), filterCodes.end(), code);
        // Code 1 empties the selection and any other code is switched on or off. From {5, 10},
        // pressing 10 leaves {5}, pressing 7 then gives {5, 7}, and pressing 1 gives an empty
        // selection.
        if (code == 1) {
            filterCodes.clear();
        } else if (at != filterCodes.end()) {
            filterCodes.erase(at);
        } else {
            filterCodes.push_back(code);
        }
        storeFilters();
        // All frames are set anew, not just the pressed one, because code 1 changes every selected
        // button at once.
        crewlistparts::showFilterBoxes(filterButtons, [this](int c) {
            return std::find(filterCodes.begin(), filterCodes.end(), c) != filterCodes.end();
        });
        crewlistparts::showFilterLamp(filterToggle, !filterCodes.empty());
        refreshCrewList(false);
    }
    setInputEnabled(true);
}

void KVStatusCrewBlobList::onSortButton(sg::SGObject* sender)
{
    // Unlike the filter panel this one closes on a press, even when the sender carries no usable
    // code.
    sortPanel->setVisible(false);
    const int code = senderInteger(sender);
    if (code < 0) {
        return;
    }
    // Only a negative code is turned away above. A 0 gets through and is read as the level order
    // by refreshCrewList.
    sortState = code;
    refreshCrewList(false);
}

// Names the known traits and only counts the others. Each piece ends in a comma and a space, and
// the last pair is cut off at the end. Known traits Brave and Quick with one unknown give "Brave,
// Quick and 1 Unknown Trait"; two unknown ones alone give "2 Unknown Traits".
std::string KVStatusCrewBlobList::traitLine(KVEGameCharacterModel* member)
{
    std::string text;
    int known = 0;
    int unknown = 0;
    sg::SGArray* traits = member->getTraits();
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait == nullptr) {
            continue;
        }
        if (trait->getCharacterKnows() == 1) {
            text += trait->getTraitName() + ", ";
            ++known;
        } else {
            ++unknown;
        }
    }
    if (unknown > 0) {
        if (known > 0 && text.size() > 1) {
            // The comma after the last known name makes way for the word "and".
            text.resize(text.size() - 2);
            text += " and ";
        }
        text += std::to_string(unknown) + (unknown == 1 ? " Unknown Trait, " : " Unknown Traits, ");
    }
    // A member without traits has an empty text here. Taking 2 from its unsigned size would wrap
    // round to a huge length, so it must be left alone.
    if (text.size() > 1) {
        text.resize(text.size() - 2);
    }
    return text;
}

// Rebuilds the shown list from the ship's whole crew each time, so a filter taken off brings its
// members back. With keepScroll false the grid does not return to its earlier offset.
void KVStatusCrewBlobList::refreshCrewList(bool keepScroll)
{
    std::vector<KVEGameCharacterModel*> shown = crewlistparts::shipCrew(regionMap);
    // The stored selection reads as on the crew manifest: stars are one
    // group, any of which will do.
    std::erase_if(shown, [this](KVEGameCharacterModel* m) {
        // With codes 5, 10 and 11 selected, a member must pass code 5 and have star 1 or star 2.
        // An empty selection keeps everybody.
        return !crewlistparts::passesFilterSelection(filterCodes, [&](int code) { return passesFilter(m, code); });
    });
    // This screen knows the first six orders; any other code is the level order.
    const KVCrewOrder order = crewManifestOrderForSortCode(sortState >= 1 && sortState <= 6 ? sortState : 1);
    // std::sort does not keep equal members in their earlier sequence, so the order alone has to
    // settle ties if the cards are not to change places between refreshes.
    std::sort(shown.begin(), shown.end(),
              [order](KVEGameCharacterModel* a, KVEGameCharacterModel* b) { return order(a, b); });
    sg::SGArray* list = sg::SGArray::create();
    // traitTexts runs parallel to the list: entry i belongs to member i. Both must be filled in
    // the same loop after sorting, or cards would show another member's traits.
    traitTexts.clear();
    for (KVEGameCharacterModel* member : shown) {
        list->addObject(member);
        traitTexts.push_back(traitLine(member));
    }
    // The new array is autoreleased, so it has to be retained to outlive this call. It is put in
    // place before the reload, because the grid asks for its cells through memberAt.
    retainMember(shownCrew, list);
    shownCount = static_cast<int>(list->count());
    lastOffsetY = crewlistparts::reloadGrid(gridView, shownCount, keepScroll);
    refreshCredits();
    crewlistparts::showEmptyMessage(this, shownCount == 0, layerWidth, layerHeight);
}

void KVStatusCrewBlobList::refreshCredits()
{
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* data = getGameData();
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    KVEShipComponentModel* summary = figure != nullptr ? figure->getShipSummary() : nullptr;
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : 0;
    // The tray gets the money, the cargo aboard and the hold's capacity. Each value falls back to
    // 0 when its source is missing, so the tray is still updated without a ship figure or a db.
    updateCreditTray(this, layerWidth, data != nullptr ? data->getMoney() : 0,
                     db != nullptr ? gamedb::sumShipCargoCount(*db, shipId) : 0,
                     summary != nullptr ? summary->getHoldsCargo() : 0);
}

// The index is a place in the filtered and sorted list, not a row id, and means another member
// after the next refreshCrewList. An index outside the list, negative ones included, gives null.
KVEGameCharacterModel* KVStatusCrewBlobList::memberAt(int index) const
{
    if (shownCrew == nullptr || index < 0 || index >= static_cast<int>(shownCrew->count())) {
        return nullptr;
    }
    return static_cast<KVEGameCharacterModel*>(shownCrew->objectAtIndex(static_cast<unsigned>(index)));
}

KVEGameCharacterModel* KVStatusCrewBlobList::nextCrewMember(int id)
{
    // Paging from the character sheet follows the list as filtered and sorted here, not the ship's
    // whole crew.
    return crewlistparts::neighbour(shownCrew, id, 1);
}

KVEGameCharacterModel* KVStatusCrewBlobList::previousCrewMember(int id)
{
    return crewlistparts::neighbour(shownCrew, id, -1);
}

sg::SGSize KVStatusCrewBlobList::cellSizeForTable(sg::extension::SGTableView*)
{
    const float width = gridView != nullptr ? gridView->getViewSize().width : 0.0f;
    return sg::SGSize(width, static_cast<float>(kCellSize));
}

// Builds the fixed parts of a card once and leaves all that depends on the member to fillCard,
// which new and reused cards both go through. An index without a member still gets a node, so the
// grid is never handed null.
sg::SGNode* KVStatusCrewBlobList::gridCellForItem(sg::extension::SGTableView*, int itemIndex, sg::SGNode* existing)
{
    KVEGameCharacterModel* member = memberAt(itemIndex);
    if (member == nullptr) {
        return existing != nullptr ? existing : sg::SGNode::create();
    }
    if (existing != nullptr) {
        fillCard(existing, member, itemIndex);
        return existing;
    }
    const float w = kCellSize;
    const float h = kCellSize;
    CCGDataDb* data = getDataDb();
    sg::SGNode* card = sg::SGNode::create();
    card->setContentSize(sg::SGSize(w, h));
    // A piece that could not be made, such as a sprite whose frame is missing, is left off the
    // card. fillCard finds its pieces by tag and copes with the gap.
    auto place = [card](sg::SGNode* node, sg::SGPoint anchor, sg::SGPoint at, float scale, int tag) {
        if (node == nullptr) {
            return;
        }
        node->setAnchorPoint(anchor);
        node->setPosition(at);
        node->setScale(scale);
        card->addChild(node, 0, tag);
    };
    place(createSplitRowBackground(kCellSize, kCellSize), {0, 0}, {0, 0}, 1, -1);
    place(createSplitRowHighlight(kCellSize, kCellSize, false), {0, 0}, {0, 0}, 1, -1);
    if (sg::SGMenuItemSprite* star = createImageButton(starMarkFrame(member->getIsStarred()), this,
                                                       menu_selector(KVStatusCrewBlobList::onZuzaButton), -1, true)) {
        // The star sits inside a menu, so it is reached in two steps: the menu's tag on the card,
        // then the star's tag on the menu.
        star->setTag(kCardStarTag);
        sg::SGMenu* menu = sg::SGMenu::create(star, nullptr);
        menu->alignItemsHorizontallyWithPadding(0.0f);
        menu->setTouchPriority(kBlobListStarPriority);
        menu->setPosition(sg::SGPoint(w - 24.0f, 24.0f));
        card->addChild(menu, 1, kCardStarMenuTag);
    }
    // The first job stands in the middle, the second to its left and the third to its right.
    const float jobX[] = {w * 0.5f, w * 0.25f, w * 0.75f};
    const int jobTags[] = {kCardJob1Tag, kCardJob2Tag, kCardJob3Tag};
    for (int i = 0; i < 3; ++i) {
        // All three sprites start with the first job's icon, just to have a frame to be made from.
        // fillCard gives each its own job's icon and hides the ones not used.
        place(sg::SGSprite::createWithSpriteFrameName(blobListJobIcon(data, member->getJobType()).c_str()),
              {0.5f, 1.0f}, {jobX[i], h - 8.0f}, 0.7f, jobTags[i]);
    }
    place(createLabel("", w, kCardNameTag, "fonts/font_kv2_modal_title.fnt"), {0.5f, 1.0f}, {w / 2, h - 65.0f}, 1,
          kCardNameTag);
    place(createLabel("", w - 40.0f, kCardTraitsTag, "fonts/kv2_body_small_blue.fnt"), {0.5f, 1.0f},
          {w / 2, h - 125.0f}, 1, kCardTraitsTag);
    fillCard(card, member, itemIndex);
    return card;
}

// Everything that differs between members must be written here, including values that are merely
// empty, because a reused card still shows its previous member.
void KVStatusCrewBlobList::fillCard(sg::SGNode* card, KVEGameCharacterModel* member, int index)
{
    CCGDataDb* data = getDataDb();
    if (sg::SGNode* menu = card->getChildByTag(kCardStarMenuTag)) {
        if (auto* star = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildByTag(kCardStarTag))) {
            // The star button carries the card's index, which onZuzaButton turns back into a
            // member through memberAt. It has to be renewed with each fill, or a press on a reused
            // card would change the wrong member's star.
            star->setUserObject(sg::SGInteger::create(index));
            // The frame cache is asked for the full name with its extension, whereas
            // createImageButton is given the bare name.
            const std::string frame = std::string(starMarkFrame(member->getIsStarred())) + ".png";
            blobListLendFrame(star->getNormalImage(), frame);
            blobListLendFrame(star->getSelectedImage(), frame);
        }
    }
    // A long name goes on one line in a narrower face, inside the card.
    if (auto* name = dynamic_cast<sg::SGLabelBMFont*>(card->getChildByTag(kCardNameTag))) {
        const std::string text = member->getDisplayName();
        rewriteInFace(name, text,
                      textfit::nameFont(text, "fonts/font_kv2_modal_title.fnt", name->getWidth(),
                                        {static_cast<float>(kCellSize) - 20.0f, 1, name->getScale()}));
    }
    blobListSetText(card->getChildByTag(kCardTraitsTag),
                    index < static_cast<int>(traitTexts.size()) ? traitTexts[static_cast<size_t>(index)] : "");
    const int jobs[] = {member->getJobType(), member->getJobType2(), member->getJobType3()};
    const int jobTags[] = {kCardJob1Tag, kCardJob2Tag, kCardJob3Tag};
    for (int i = 0; i < 3; ++i) {
        sg::SGNode* icon = card->getChildByTag(jobTags[i]);
        blobListLendFrame(icon, blobListJobIcon(data, jobs[i]));
        if (icon != nullptr && i > 0) {
            // Job type 0 in the second or third place means no such job. Visibility is set both
            // ways, since a reused card may have had the icon hidden. The first icon is always
            // left showing.
            icon->setVisible(jobs[i] != 0);
        }
    }
}

void KVStatusCrewBlobList::reloadKeepingOffset()
{
    if (gridView == nullptr) {
        return;
    }
    // The offset must be read before the reload so that the player's place in the list can be put
    // back afterwards. lastOffsetY takes the container's position in between, as the reload itself
    // leaves it.
    const sg::SGPoint kept = gridView->getContentOffset();
    gridView->reloadData();
    lastOffsetY = static_cast<int>(gridView->getContainer()->getPosition().y);
    gridView->setContentOffset(kept, false);
}

void KVStatusCrewBlobList::onZuzaButton(sg::SGObject* sender)
{
    playSoundEffect(kBlobListStarSound, false);
    KVEGameCharacterModel* member = memberAt(senderInteger(sender));
    // Only the cards are redrawn; the list is neither filtered nor sorted again. With a star
    // filter on, the member therefore stays under the player's finger until the next
    // refreshCrewList.
    if (member != nullptr && kvcrewcell::cycleStar(this, getGameDb(), member)) {
        reloadKeepingOffset();
    }
}

void KVStatusCrewBlobList::gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*,
                                           int itemIndex)
{
    // Touches past the last item are dropped here, and memberAt catches a negative index.
    if (gridView == nullptr || itemIndex >= gridView->getItemCount()) {
        return;
    }
    KVEGameCharacterModel* member = memberAt(itemIndex);
    if (member == nullptr) {
        return;
    }
    // The screen is passed twice: as the list the sheet opens over, and as the delegate that gives
    // it the next and previous member.
    crewlistparts::openSheet(this, this, member, regionMap);
}

void KVStatusCrewBlobList::onCrewListTab(sg::SGObject*)
{
    // Input goes off first so that a second tap cannot start another change during the fade. If
    // the manifest could not be made, replaceWith gets null, reports it and gives this screen its
    // input back.
    setInputEnabled(false);
    KVStatusCrewList* manifest = KVStatusCrewList::create(regionMap);
    if (manifest != nullptr) {
        manifest->setPackedFilters(filterState);
        manifest->setSortMode(sortState);
        manifest->refreshCrewList(false);
    }
    crewlistparts::replaceWith(this, manifest, "crew manifest");
}

void KVStatusCrewBlobList::onTalentManifestTab(sg::SGObject*)
{
    // As with the crew list tab, a null screen is left to replaceWith, which turns the input on
    // again.
    setInputEnabled(false);
    crewlistparts::replaceWith(this, KVStatusTalentSummary::create(regionMap), "talent manifest");
}


void KVStatusCrewBlobList::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // The screen that opened this one turned input off for the change.
    setInputEnabled(true);
    // The cards are filled anew from the member models with the scroll position kept. The trait
    // texts are not, since they are made only in refreshCrewList.
    reloadKeepingOffset();
}

void KVStatusCrewBlobList::keyReleased(int keyCode)
{
    scrollByKey(keyCode, gridView, lastOffsetY, -1);
}

void KVStatusCrewBlobList::keyBackClicked()
{
    // Input is not turned on again here, because the pop takes this screen away; it only has to
    // ignore taps during the fade.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kBlobListPopFade);
}
