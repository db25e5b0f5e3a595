/*
 * Sells newly built ships: a list of buyable types beside a panel with the chosen type's hull,
 * default components, price and refusals. init reads the types once, notes which are unlocked and
 * fixes the price factor. After that a filter, a sort or a row tap changes activeFilters, sortMode
 * or selectedIndex, and refreshShipList or selectRow redraws from them. selectedIndex points into
 * shown, which refreshShipList rebuilds. refusalsFor decides both whether the purchase button
 * works and whether purchaseShip goes ahead. A preview creates the ship's rows, reads them into a
 * figure and rolls them back; a purchase keeps them and leaves the screen.
 */
#include "starport/KVZoneStarportNewShip.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVAwardTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVKindIcons.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "starport/KVNewShipList.h"
#include "starport/KVZoneStarportComponents.h"
#include "starport/KVStarportFilterMenus.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"

namespace {

constexpr int kNewShipTouchPriority = -1024;
constexpr int kNewShipClickSound = 1;
constexpr int kNewShipRowSound = 20;
constexpr float kNewShipPushFade = 0.18f;
constexpr float kNewShipPopFade = 0.17f;

template <class... Args>
std::string newShipText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// Writes the text into the label with this tag. A missing child, or one that is not a bitmap font
// label, is passed over: createLabel may have returned nothing when the row was built, and the
// rest of the row should still be filled.
void newShipSetLabel(sg::SGNode* cell, int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
        label->setString(text.c_str());
    }
}

// The id in front of an entry is what its button sends to filterOptionChosen and what
// activeFilters holds, so it has to be unique in this table, including the faction entries that
// withUpgradeFactions brings in. Ids do not follow mass: 47 is the 2400 class and comes before 41,
// the 3400 class.
const std::vector<starportfilters::FilterOption> kNewShipFilters = starportfilters::withUpgradeFactions({
    {0, "btn_filter_avail_normal", "Clear Filters", "Show all ships that can be purchased here"},
    {40, "btn_filter_ship_crewcount_normal", "Exact Crew Match",
     "Only show ships that have the same officer and crew counts as the current ship"},
    {33, "btn_filter_ship_craft_normal", "Carriers",
     "Only show ships with carrier capability to launch interdictors, bombers and shuttles"},
    {47, "btn_filter_mass_2400_normal", "Mass 2400", "Only show ships in the 2400 Mass class"},
    {41, "btn_filter_mass_3400_normal", "Mass 3400", "Only show ships in the 3400 Mass class"},
    {42, "btn_filter_mass_5000_normal", "Mass 5000", "Only show ships in the 5000 Mass class"},
    {43, "btn_filter_mass_6000_normal", "Mass 6000", "Only show ships in the 6000 Mass class"},
    {44, "btn_filter_mass_7000_normal", "Mass 7000", "Only show ships in the 7000 Mass class"},
    {45, "btn_filter_mass_8000_normal", "Mass 8000", "Only show ships in the 8000 Mass class"},
    {46, "btn_filter_mass_9000_normal", "Mass 9000", "Only show ships in the 9000 Mass class"},
});

// The first value of an entry is the mode that sortOptionChosen stores in sortMode and
// refreshShipList hands to shownTypes.
const starportfilters::SortOption kNewShipSorts[] = {
    {newshiplist::kSortMassLow, "btn_sort_mass_low_normal"}, {newshiplist::kSortMassHigh, "btn_sort_mass_high_normal"},
    {newshiplist::kSortPrice, "btn_sort_price_normal"},      {newshiplist::kSortNameAZ, "btn_sort_name_az_normal"},
    {newshiplist::kSortNameZA, "btn_sort_name_za_normal"},   {newshiplist::kSortFaction, "btn_sort_faction_normal"},
};

}  // namespace

// ---- Making ----

KVZoneStarportNewShip* KVZoneStarportNewShip::create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap)
{
    // Construction is in two steps because init can fail. A screen that failed is deleted at once
    // and the caller gets null; one that succeeded is autoreleased, so the caller has to add it to
    // a scene or retain it to keep it.
    auto* screen = new KVZoneStarportNewShip();
    if (!screen->init(zoneDelegate, regionMap)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVZoneStarportNewShip::~KVZoneStarportNewShip()
{
    // Giving the member a null array drops the reference that init took on the list of types.
    retainMember(allTypes, static_cast<sg::SGArray*>(nullptr));
}

// The total before filtering, the second number in "12/40 Shown"; 0 while no list has been read.
int KVZoneStarportNewShip::getAllCount() const { return allTypes != nullptr ? static_cast<int>(allTypes->count()) : 0; }

// Fails before anything is built when the layer, the zone delegate or the region map is missing.
// After that the order matters: the screen size and cellHeight are needed by buildFrame, the price
// factor by the rows and the detail panel, and the label with the shown count has to exist before
// refreshShipList writes into it.
bool KVZoneStarportNewShip::init(KVZoneDelegate* zone, KVRegionMap* regionMap)
{
    if (!KVLayer::init() || zone == nullptr || regionMap == nullptr) {
        return false;
    }
    openOn(zone, regionMap);
    cellHeight = kRowHeight;
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1000);
    retainMember(scrollController, KVScrollController::create());
    CCGDataDb* data = getDataDb();
    // Without a data database the list becomes an empty array instead of null. The loop below then
    // has no round to run, which is why it can use data without testing it again.
    sg::SGArray* types = data != nullptr ? data->readBuyableShipTypes() : nullptr;
    retainMember(allTypes, types != nullptr ? types : sg::SGArray::create());
    KV2CoreDb* core = getCoreDb();
    for (unsigned i = 0; i < allTypes->count(); ++i) {
        auto* type = dynamic_cast<KVEShipTypeModel*>(allTypes->objectAtIndex(i));
        if (type == nullptr) {
            continue;
        }
        type->setSummary(data->readShipTypeSummary(type->getId()));
        // A negative unlock id means that the type needs no unlock, so it goes into the set
        // straight away. A type with an unlock id of 0 or more gets in when the core database
        // reports the unlock; without that database it stays locked. The set is filled here once,
        // so an unlock earned while the screen is open does not show.
        if (type->getUnlockId() < 0 || (core != nullptr && core->isUnlocked(type->getUnlockId()) != 0)) {
            unlocked.insert(type->getId());
        }
    }
    readScreenSize();
    fixPriceFactor();
    buildFrame();
    addStarportMenu(menu_selector(KVZoneStarportNewShip::openShipStatus));
    buildFilterControls();
    if (sg::SGLabelBMFont* count = createLabel("", 0, kShownCountTag, kTitleFont)) {
        count->setAnchorPoint(sg::SGPoint(0, 0.5f));
        count->setPosition(sg::SGPoint(screenWidth * 0.5f + 252, screenHeight - 28));
        addChild(count, 6);
    }
    // The first row is the starting choice. If no type is left to show, refreshShipList turns this
    // into -1.
    selectedIndex = 0;
    refreshShipList();
    refreshCreditTray();
    return true;
}

// Works out the one factor used for both the prices shown and the price charged. init calls it
// once, before the first price is drawn, so a discount that changes while the screen is open does
// not move the prices.
void KVZoneStarportNewShip::fixPriceFactor()
{
    const int ally = zoneDelegate->serviceDiscount(kNewShipOffer);
    const int skill = readDiscountTalent(kNewShipTalentAction);
    // The skill counts only while a discount talent is set; otherwise the talent's part is 0.
    // talentPart is kept in a member because the detail panel names the same percentage.
    talentPart = discountTalent != nullptr ? newshiplist::talentPercent(skill) : 0;
    // A negative ally discount is raised to 0, so it cannot make a ship dearer. The detail panel
    // applies the same rule by naming the ally only when the discount is above 0.
    priceFactor = newshiplist::priceFactor(std::max(ally, 0), talentPart);
}

// The list, the detail panel, the credit check and the sale take their price from here, so they
// agree as long as priceFactor stays put. No type costs 0.
int KVZoneStarportNewShip::priceOf(KVEShipTypeModel* type) const
{
    return type != nullptr ? newshiplist::shipPrice(type->getShipCost(), priceFactor) : 0;
}

// Places the frames, the list and the label for an empty result, and sets the sizes that the rows
// and the detail panel use later. It relies on init having read the screen size, set cellHeight
// and created the scroll controller.
void KVZoneStarportNewShip::buildFrame()
{
    const int W = screenWidth;
    const int H = screenHeight;
    const int halfWidth = static_cast<int>(W * 0.5f - 20);
    // The list part is at least 560 high, which takes hold on screens lower than 680. On a screen
    // of 1280 by 720, halfWidth is 620, listHeight 600 and cellWidth 586; the table becomes 602 by
    // 476 and the detail panel 572 by 566.
    const int listHeight = std::max(H - 120, 560);
    cellWidth = static_cast<int>(W * 0.5f - 54);
    tableOrigin = sg::SGPoint(32, 103);
    tableSize = sg::SGSize(halfWidth - 18, listHeight - 124);
    detailSize = sg::SGSize(halfWidth - 48, listHeight - 34);
    detailOrigin = sg::SGPoint(halfWidth + 48, 103);
    addFramePiece("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(5, 50),
                  sg::SGSize(std::max(W - 10, 860), listHeight + 66));
    addFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(24, 96),
                  sg::SGSize(halfWidth, listHeight - 56));
    addFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(halfWidth + 34, 96),
                  sg::SGSize(halfWidth - 20, listHeight - 56));
    addFramePiece("ui_table5_inner.png", sg::SGRect(), sg::SGPoint(30, 102),
                  sg::SGSize(halfWidth - 12, listHeight - 68));
    // The list gets touch priority -1023, one above the -1024 that the menus of this screen use,
    // so that the two do not share a priority.
    tableView = addListWindow("NEW SHIP", tableSize, sg::SGPoint(tableOrigin.x + 3, tableOrigin.y), 0,
                              kNewShipTouchPriority + 1);
    scrollController->setListView(tableView);
    noResultsLabel =
        createLabel("No ships meet the current filter requirements", cellWidth - 200, -1, kSmallBlueFont);
    if (noResultsLabel != nullptr) {
        noResultsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        // The label is centred on the detail panel's width but on the table's height, since an
        // empty result leaves the detail panel without content. It stays hidden until
        // refreshShipList finds nothing to show.
        noResultsLabel->setPosition(
            sg::SGPoint(detailOrigin.x + detailSize.width / 2, tableOrigin.y + tableSize.height / 2));
        noResultsLabel->setVisible(false);
        addChild(noResultsLabel, 2);
    }
}

void KVZoneStarportNewShip::buildFilterControls()
{
    starportfilters::Layout layout;
    // The rows are 360 wide in a panel of 340: the seven mass buttons are
    // drawn narrow enough that their row stays inside the panel.
    layout.filterWidth = 360;
    // The first row's buttons take touches before the others.
    layout.rows = {{3, 6, 55, 0, 0, -1002}, {7, 10, 60}, {5, 15, 90}, {5, 15, 90}};
    layout.filterPanelWidth = 340;
    layout.sortPanel = sg::SGSize(280, 160);
    layout.belowToggles = true;
    layout.touchPriority = kNewShipTouchPriority;
    layout.barPosition = sg::SGPoint(screenWidth * 0.5f + toggleBarOffset(), screenHeight - 27);
    // The last argument lets the menu code ask whether an option is active without holding a copy
    // of activeFilters. It captures this screen, so it is valid only as long as the screen lives.
    buildFilterMenus(kNewShipFilters, kNewShipSorts, layout, menu_selector(KVZoneStarportNewShip::filterOptionChosen),
                     menu_selector(KVZoneStarportNewShip::sortOptionChosen),
                     [this](int id) { return activeFilters.count(id) > 0; });
}

// ---- The list ----

void KVZoneStarportNewShip::refreshShipList()
{
    std::vector<KVEShipTypeModel*> all;
    for (unsigned i = 0; allTypes != nullptr && i < allTypes->count(); ++i) {
        // An entry that is not a ship type goes into the vector as null, so shownTypes has to cope
        // with null pointers.
        all.push_back(dynamic_cast<KVEShipTypeModel*>(allTypes->objectAtIndex(i)));
    }
    newshiplist::Context context;
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    context.zoneFactionId = zone != nullptr ? zone->getFactionId() : 0;
    KVMapShipSprite* figure = activeFigure();
    // The officer and crew limits of the ship now in use go into the context for the filters that
    // compare against it. With no active ship or no type on it, the two fields keep the defaults
    // of Context.
    if (KVEShipTypeModel* own = figure != nullptr ? figure->getShipType() : nullptr) {
        context.activeMaxOfficer = own->getMaxOfficer();
        context.activeMaxLifeSupport = own->getMaxLifeSupport();
    }
    shown = newshiplist::shownTypes(all, activeFilters, sortMode, context);
    if (auto* count = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kShownCountTag))) {
        count->setString(newShipText("%d/%d Shown", static_cast<int>(shown.size()), getAllCount()).c_str());
    }
    // A shorter list keeps the selection inside it.
    if (selectedIndex >= static_cast<int>(shown.size())) {
        selectedIndex = shown.empty() ? -1 : 0;
    } else if (selectedIndex < 0 && !shown.empty()) {
        selectedIndex = 0;
    }
    if (shown.empty()) {
        if (noResultsLabel != nullptr) {
            noResultsLabel->setVisible(true);
        }
        if (detailContent != nullptr) {
            detailContent->removeAllChildrenWithCleanup(true);
        }
        // With no type selected there is no purchase button to hand out, so the pointer must not
        // go on naming the one from the previous detail panel.
        purchaseButton = nullptr;
    } else {
        if (noResultsLabel != nullptr) {
            noResultsLabel->setVisible(false);
        }
        showShipTypeDetail();
    }
    if (tableView != nullptr) {
        tableView->reloadData();
        tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
    }
}

// The checked way from selectedIndex to a type. It returns null for -1 and for an index past the
// end of shown, and the callers in this file test for that.
KVEShipTypeModel* KVZoneStarportNewShip::selectedType()
{
    return selectedIndex >= 0 && selectedIndex < static_cast<int>(shown.size()) ? shown[selectedIndex] : nullptr;
}

unsigned int KVZoneStarportNewShip::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned int>(shown.size());
}

// Builds a row's parts once, when splitRowCell reports a new cell, and fills in the values on each
// call. A cell that comes back for another row still carries the old contents, so whatever differs
// between types has to be set again in the second half, including the settings that hide or fade
// something.
sg::extension::SGTableViewCell* KVZoneStarportNewShip::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                        unsigned int idx)
{
    KVEShipTypeModel* type = idx < shown.size() ? shown[idx] : nullptr;
    bool fresh = false;
    sg::extension::SGTableViewCell* cell = splitRowCell(table, &fresh);
    if (fresh) {
        if (sg::SGSprite* crown = sg::SGSprite::createWithSpriteFrameName("lock_crown.png")) {
            crown->setPosition(sg::SGPoint(cellWidth - 110, 28));
            crown->setTag(kCrownTag);
            cell->addChild(crown, 3);
        }
        // The banner starts as an empty sprite because its picture depends on the type; the second
        // half of the method sets the image or hides the sprite.
        sg::SGSprite* banner = sg::SGSprite::create();
        banner->setAnchorPoint(sg::SGPoint(0.5f, 1));
        banner->setPosition(sg::SGPoint(cellWidth - 56, 157));
        banner->setScale(0.5f);
        banner->setTag(kBannerTag);
        cell->addChild(banner, 3);
        if (sg::SGLabelBMFont* title = createLabel("", cellWidth, kTitleTag, kTitleFont)) {
            title->setAnchorPoint(sg::SGPoint(0, 1));
            title->setPosition(sg::SGPoint(166, cellHeight - 4));
            cell->addChild(title, 3);
        }
        if (sg::extension::SGScale9Sprite* strip =
                sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png")) {
            strip->setAnchorPoint(sg::SGPoint(1, 0.5f));
            strip->setPosition(sg::SGPoint(cellWidth - 10, cellHeight - 22));
            strip->setContentSize(sg::SGSize(cellWidth - 160, strip->getContentSize().height));
            cell->addChild(strip, 1);
        }
        // The order of the icons is tied to the labels: label i gets the tag kHullTag + i, and the
        // texts below are written to +0 for hull, +1 for fuel, +2 for armor and +3 for shield. The
        // four tags from kHullTag on must therefore stay free of other uses. The lines stand 58,
        // 96, 134 and 172 below the top of the row.
        const char* icons[4] = {"icon_prop_hull.png", "icon_prop_fuel.png", "icon_prop_armor.png",
                                "icon_prop_shield.png"};
        for (int i = 0; i < 4; ++i) {
            const float y = static_cast<float>(cellHeight - 58 - 38 * i);
            if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(icons[i])) {
                icon->setPosition(sg::SGPoint(278, y));
                cell->addChild(icon, 3);
            }
            if (sg::SGLabelBMFont* value = createLabel("", 0, kHullTag + i, kSmallBlueFont)) {
                value->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                value->setPosition(sg::SGPoint(338, y));
                cell->addChild(value, 3);
            }
        }
        if (sg::SGLabelBMFont* price = createLabel("", 0, kPriceTag, kOptionTitleFont)) {
            price->setAnchorPoint(sg::SGPoint(0.5f, 1));
            price->setPosition(sg::SGPoint(cellWidth - 70, cellHeight - 4));
            cell->addChild(price, 3);
        }
    }
    // An index past the end of shown still gets a cell, with its values left as they are, so the
    // table does not receive null.
    if (type == nullptr) {
        return cell;
    }
    const bool locked = unlocked.count(type->getId()) == 0;
    KVEShipComponentModel* s = type->getSummary();
    if (sg::SGNode* light = cell->getChildByTag(kHighlightTag)) {
        light->setVisible(static_cast<int>(idx) == selectedIndex);
    }
    newShipSetLabel(cell, kTitleTag, newShipText("%s (Mass %d)", type->getShipTypeName().c_str(), type->getBaseMass()));
    newShipSetLabel(cell, kHullTag, newShipText("Hull %d", type->getHullPoints()));
    // The row shows the total with the default components, while the detail panel shows both
    // numbers. With a base armor of 10 and a bonus of 5, the row reads "Armor 15" and the panel
    // "Armor 10 [15]". A type without a summary counts a bonus of 0.
    newShipSetLabel(cell, kHullTag + 1, newShipText("Fuel %d", type->getBaseFuel() + (s != nullptr ? s->getFuelBonus() : 0)));
    newShipSetLabel(cell, kHullTag + 2,
                    newShipText("Armor %d", type->getBaseArmor() + (s != nullptr ? s->getArmorBonus() : 0)));
    newShipSetLabel(cell, kHullTag + 3,
                    newShipText("Shield %d", type->getBaseDeflection() + (s != nullptr ? s->getDeflectionBonus() : 0)));
    newShipSetLabel(cell, kPriceTag, formatMoney(priceOf(type)));
    if (auto* image = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kImageTag))) {
        setSpriteImage(image, type->getImagePath().c_str(), false);
        // Both values have to be written: a cell reused from a locked type would otherwise leave
        // an unlocked ship faded.
        image->setOpacity(locked ? 128 : 255);
    }
    if (sg::SGNode* crown = cell->getChildByTag(kCrownTag)) {
        crown->setVisible(locked);
    }
    if (auto* banner = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kBannerTag))) {
        // Faction 0 means that the hull belongs to no faction. The banner is then hidden, and the
        // image of the row that used the cell before may stay in it unseen.
        banner->setVisible(type->getFactionId() != 0);
        if (type->getFactionId() != 0) {
            setSpriteImage(banner, factionBannerImage(type->getFactionId()), true);
        }
    }
    return cell;
}

void KVZoneStarportNewShip::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (cell != nullptr) {
        selectRow(static_cast<int>(cell->getIdx()));
    }
}

// Makes the row the current choice and redraws the detail panel before the table, which has to
// reload to move the highlight. An index outside shown changes no selection and plays no sound,
// but the table is still reloaded.
void KVZoneStarportNewShip::selectRow(int index)
{
    if (index >= 0 && index < static_cast<int>(shown.size())) {
        selectedIndex = index;
        playSoundEffect(kNewShipRowSound, false);
        showShipTypeDetail();
    }
    if (tableView != nullptr) {
        // The offset is saved before the reload and put back without animation, so that the list
        // does not jump away from the row just tapped.
        const sg::SGPoint saved = tableView->getContentOffset();
        tableView->reloadData();
        tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
        tableView->setContentOffset(saved, false);
    }
}

// ---- Detail ----

std::vector<std::string> KVZoneStarportNewShip::refusalsFor(KVEShipTypeModel* type)
{
    std::vector<std::string> lines;
    if (type == nullptr) {
        return lines;
    }
    if (type->getUnlockId() >= 0 && unlocked.count(type->getId()) == 0) {
        lines.push_back(newShipText("Locked by the \"%s\" Unlock", achievementName(type->getUnlockId())));
    }
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    const int zoneFaction = zone != nullptr ? zone->getFactionId() : 0;
    // A hull of another faction gets the faction line alone, since a rank with the local faction
    // would not help. A hull of the zone's own faction is checked for rank instead, and one with
    // faction 0 skips both. Without a zone the faction counts as 0, so any faction hull is
    // refused.
    if (type->getFactionId() != 0 && type->getFactionId() != zoneFaction) {
        lines.push_back(newShipText("%s are only constructed by %s starports.\n", type->getShipTypeName().c_str(),
                                    factionShortName(type->getFactionId())));
    } else if (type->getFactionId() != 0) {
        // zoneDelegate needs no test here: a faction other than 0 can match zoneFaction only if a
        // zone was read through the delegate. Having no rank at all is treated like a rank below
        // 4.
        KVECharacterRankModel* rank = zoneDelegate->getFactionRank();
        if (rank == nullptr || rank->getRank() < 4) {
            lines.push_back(newShipText("A %s-specific ship hull requires Rank 4 to purchase.\n",
                                        factionShortName(type->getFactionId())));
        }
    }
    KV2GameDataModel* game = getGameData();
    // Having exactly the price is enough: 4200 credits buy a ship for 4200, 4199 do not. If there
    // is no game data, the purchase is refused as well.
    if (game == nullptr || game->getMoney() < priceOf(type)) {
        lines.push_back(newShipText("Not enough credits to purchase a %s.\n", type->getShipTypeName().c_str()));
    }
    return lines;
}

// Builds the whole panel anew for the selected type, from the hull down to the engine. Without a
// selection it returns early and leaves the old panel as it was; refreshShipList clears the panel
// itself in that case.
void KVZoneStarportNewShip::showShipTypeDetail()
{
    KVEShipTypeModel* type = selectedType();
    if (type == nullptr) {
        return;
    }
    // The hovers of the previous type go before the new figures are made, and the button pointer
    // is cleared because a new button is created further down.
    hoverLayer->removeHoversWithTag(0);
    purchaseButton = nullptr;
    // The blocks take half the screen, short of the margins.
    const float w = static_cast<float>(static_cast<int>(screenWidth * 0.5f - 40));
    const int price = priceOf(type);
    KVEShipComponentModel* s = type->getSummary();
    KVELinearLayerColumns* stack = KVELinearLayerColumns::create();
    stack->setSpacing(5);
    stack->setTag(kDetailLayoutTag);
    // The two helpers add to the stack at once, so the order of the calls in this method is the
    // order of the parts on the panel.
    const auto block = [&](const std::string& text, const char* font, int frame, const std::string& icon) {
        stack->addNode(createTextBlock(text.c_str(), w, -1, font, frame, icon));
    };
    const auto line = [&](const std::string& text, const char* font) {
        stack->addNode(createLabel(text.c_str(), w, -1, font));
    };
    block(newShipText("%s Hull", type->getShipTypeName().c_str()), kTitleFont, 2, "");
    stack->addNode(hullFigure(newShipText("%d Small, %d Medium and %d Large Slots", type->getSmallSlots(),
                                          type->getMediumSlots(), type->getLargeSlots()),
                              "icon_prop_slots.png", HullHover::Slots, true));
    block("Hull Statistics", kOptionTitleFont, 2, "");
    const int fuelBonus = s != nullptr ? s->getFuelBonus() : 0;
    const int armorBonus = s != nullptr ? s->getArmorBonus() : 0;
    const int shieldBonus = s != nullptr ? s->getDeflectionBonus() : 0;
    // The statistics stand in three columns, each with what it explains.
    const HullLine stats[] = {
        {newShipText("Mass %d", type->getBaseMass()), "icon_prop_mass.png", 1, HullHover::None},
        {newShipText("Hull %d", type->getHullPoints()), "icon_prop_hull.png", 2, HullHover::Hull},
        {newShipText("Fuel %d [%d]", type->getBaseFuel(), type->getBaseFuel() + fuelBonus), "icon_prop_fuel.png", 1,
         HullHover::Fuel},
        {newShipText("Cargo %d", s != nullptr ? s->getHoldsCargo() : 0), "icon_prop_stash.png", 2, HullHover::Cargo},
        {newShipText("Armor %d [%d]", type->getBaseArmor(), type->getBaseArmor() + armorBonus), "icon_prop_armor.png", 1,
         HullHover::Armor},
        {newShipText("Shield %d [%d]", type->getBaseDeflection(), type->getBaseDeflection() + shieldBonus),
         "icon_prop_shield.png", 2, HullHover::Shield},
        {newShipText("Max Craft %d [%d]", s != nullptr ? s->getHoldsCraft() : 0, type->getMaxCraft()),
         "icon_prop_smallcraft.png", 1, HullHover::CraftMax},
        {newShipText("Max Craft Evasion %d%%", type->getMaxCraftDefense()), "icon_prop_smallcraft.png", 2,
         HullHover::CraftEvasion},
        {newShipText("Max Officers %d [%d]", s != nullptr ? s->getHoldsOfficer() : 0, type->getMaxOfficer()),
         "icon_prop_officer.png", 3, HullHover::Officers},
        {newShipText("Max Crew %d [%d]", s != nullptr ? s->getHoldsCrew() : 0, type->getMaxLifeSupport()),
         "icon_prop_population.png", 3, HullHover::LifeSupport},
        {newShipText("Cabins/Cells %d/%d", s != nullptr ? s->getHoldsGuest() : 0, s != nullptr ? s->getHoldsPrisoner() : 0),
         "icon_prop_mission_passenger.png", 3, HullHover::LifeSupport},
    };
    addHullFigures(stack, static_cast<int>(screenWidth * 0.5f - 100), stats);
    // The default fit.
    CCGGameDb* db = getGameDb();
    sg::SGArray* defaults = db != nullptr ? gamedb::readShipDeckCompartmentDefaults(*db, type->getId()) : nullptr;
    // Slot 0 holds the totals and slots 1 to 3 the sizes small, medium and large, in the same
    // order as the names in sizes below. A component of any other size counts in the total only.
    // Masses of 100 (size 1), 200 (size 3) and 50 (size 0) give counts 3, 1, 0, 1 and masses 350,
    // 100, 0, 200.
    int count[4] = {0, 0, 0, 0};
    int mass[4] = {0, 0, 0, 0};
    for (unsigned i = 0; defaults != nullptr && i < defaults->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(defaults->objectAtIndex(i));
        if (c == nullptr) {
            continue;
        }
        ++count[0];
        mass[0] += c->getMass();
        if (c->getComponentSize() >= 1 && c->getComponentSize() <= 3) {
            ++count[c->getComponentSize()];
            mass[c->getComponentSize()] += c->getMass();
        }
    }
    block("Ship Components", kOptionTitleFont, 2, "");
    line("Preview all of the ship's default configuration as sold by the starport?", kSmallBlueFont);
    // Puts a button into a framed box as wide as the text blocks and adds it to the stack. If the
    // frame image is missing, a plain node takes its place, so the button is still there.
    const auto buttonBox = [&](sg::SGMenuItemSprite* button) {
        sg::extension::SGScale9Sprite* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
        sg::SGNode* node = box != nullptr ? static_cast<sg::SGNode*>(box) : sg::SGNode::create();
        node->setContentSize(sg::SGSize(w, 60));
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setTouchPriority(kNewShipTouchPriority);
        menu->setPosition(sg::SGPoint(w / 2, 30));
        node->addChild(menu);
        stack->addNode(node);
    };
    buttonBox(createButton("btn_preview", this, menu_selector(KVZoneStarportNewShip::previewShip)));
    line("A ship's superstructure cannot be altered from its hull design. You may only change installed components, "
         "you cannot add or remove them.",
         kSmallBlueFont);
    const char* sizes[4] = {"Total", "Small", "Medium", "Large"};
    for (int i = 0; i < 4; ++i) {
        line(newShipText("%d %s Components for %d Mass", count[i], sizes[i], mass[i]), kSmallWhiteFont);
    }
    block("Purchase Ship", kOptionTitleFont, 2, "");
    const int ally = zoneDelegate->serviceDiscount(kNewShipOffer);
    if (ally > 0) {
        line(newShipText("Our local ally %s is granting a %d%% discount on purchase.",
                         zoneDelegate->serviceDiscountSource(kNewShipOffer).c_str(), ally),
             kSmallWhiteFont);
    }
    // The talent is named even when its holder's skill earns no percent.
    if (discountTalent != nullptr && discountTalent->getResultType() == 1) {
        block(talentDiscountLine(talentPart, "the purchase"), kSmallBlueFont, 3, discountTalent->getButtonImageName());
    }
    // The unlock's line stands where the lock's would: before the faction,
    // rank and credit refusals.
    if (type->getUnlockId() >= 0 && unlocked.count(type->getId()) > 0) {
        block(newShipText("Unlocked by the \"%s\" Achievement", achievementName(type->getUnlockId())), kSmallGoldFont, 1,
              "icon_prop_unlock.png");
    }
    // The same check that purchaseShip makes, so the panel and the sale follow one set of rules.
    const std::vector<std::string> refusals = refusalsFor(type);
    for (const std::string& refusal : refusals) {
        // The icon is chosen by searching the text of the refusal. The words "Locked" at the
        // start, "Rank 4" and "only constructed" thus tie this loop to refusalsFor: if a sentence
        // is reworded there, its refusal falls back to the credits icon here.
        const char* icon = "icon_prop_credits.png";
        if (refusal.rfind("Locked", 0) == 0) {
            icon = "icon_prop_unlock.png";
        } else if (refusal.find("Rank 4") != std::string::npos) {
            icon = "icon_prop_rank.png";
        } else if (refusal.find("only constructed") != std::string::npos) {
            icon = factionSmallBannerImage(type->getFactionId());
        }
        block(refusal, kSmallGoldFont, 1, icon);
    }
    const bool allowed = refusals.empty();
    // The button is made even when the sale is refused, but disabled, so it stands below the
    // reasons. The line with the question and the price follows only when the purchase is allowed.
    purchaseButton = createButton("btn_purchase", this, menu_selector(KVZoneStarportNewShip::purchaseShip), -1, allowed);
    purchaseButton->setEnabled(allowed);
    buttonBox(purchaseButton);
    if (allowed) {
        line(newShipText("Purchase the %s for %s?\n", type->getShipTypeName().c_str(), formatMoney(price)),
             kSmallWhiteFont);
    }
    line(" ", kTitleFont);
    block("Ship Engine", kOptionTitleFont, 2, "");
    CCGDataDb* data = getDataDb();
    for (unsigned i = 0; defaults != nullptr && data != nullptr && i < defaults->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(defaults->objectAtIndex(i));
        // Most of the fit has no engine: an engine id of 0 marks a component that is not one and
        // is left out. An engine that cannot be read, or comes back with the id -1, gets no box
        // either.
        if (c == nullptr || c->getShipEngineId() == 0) {
            continue;
        }
        KVEShipEngineModel* engine = data->readShipEngine(c->getShipEngineId());
        if (engine == nullptr || engine->getId() == -1) {
            continue;
        }
        sg::extension::SGScale9Sprite* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
        sg::SGNode* node = box != nullptr ? static_cast<sg::SGNode*>(box) : sg::SGNode::create();
        node->setContentSize(sg::SGSize(w, 90));
        if (sg::SGSprite* picture = sg::SGSprite::createWithSpriteFrameName(componentKindIcon(c->getSubType()).c_str())) {
            picture->setAnchorPoint(sg::SGPoint(0, 0));
            picture->setPosition(sg::SGPoint(10, 10));
            picture->setScale(0.7f);
            node->addChild(picture);
        }
        const auto text = [&](const std::string& t, sg::SGPoint at) {
            if (sg::SGLabelBMFont* label = createLabel(t.c_str(), 0, -1, kSmallWhiteFont)) {
                label->setAnchorPoint(sg::SGPoint(0, 0.5f));
                label->setPosition(at);
                node->addChild(label);
            }
        };
        text(c->getComponentName(), sg::SGPoint(84, 66));
        // The component's mass beside its icon.
        float massX = w - 100;
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName("icon_prop_mass.png")) {
            icon->setAnchorPoint(sg::SGPoint(0, 0.5f));
            icon->setPosition(sg::SGPoint(massX, 48));
            node->addChild(icon);
            massX += icon->getContentSize().width + 6;
        }
        text(newShipText("%d", c->getMass()), sg::SGPoint(massX, 48));
        text(newShipText("%d Agility and %d Speed", engine->getShipAgile(), engine->getShipSpeed()), sg::SGPoint(84, 46));
        text(newShipText("%d Fuel per AU and %d per Encounter", engine->getMapFuelCost(), engine->getCombatFuelCost()),
             sg::SGPoint(84, 26));
        stack->addNode(node);
    }
    // The blocks are wider than detailSize.width, so the size passed on is widened by 50. On a
    // screen 1280 wide detailSize.width is 572 and the blocks are 600, which fit into 622.
    placeDetailStack(stack, detailOrigin, detailSize.width,
                     sg::SGSize(detailSize.width + 50, detailSize.height - 36), true);
}

// ---- Preview ----

KVMapShipSprite* KVZoneStarportNewShip::previewFigure(KVEShipTypeModel* type)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    if (db == nullptr || data == nullptr) {
        return nullptr;
    }
    KVMapShipSprite* figure = KVMapShipSprite::create();
    try {
        // The rows exist only while the figure reads them: the savepoint is
        // always rolled back, whatever happens in between.
        KVESavepoint scratch(*db->getDb(), "starport_preview");
        // The id is good for reads inside this block. The savepoint is not released, so the row is
        // gone when the method returns, although the figure keeps the id; it must not be used
        // later to look up or write a ship.
        const int id = gamedb::createShipDatabase(*db, type->getId(), -1, -1, type->getShipTypeName());
        figure->setGameShip(gamedb::readGameShip(*db, id));
        figure->setShipType(data->readShipType(type->getId()));
        figure->setShipSummary(gamedb::readShipSummary(*db, id));
        KVEShipComponentModel* summary = figure->getShipSummary();
        figure->setEngine(data->readShipEngine(summary != nullptr ? summary->getShipEngineId() : 0));
        figure->setCompartments(gamedb::readShipDeckCompartments(*db, id));
        figure->setShipId(id);
        // Effects, small craft and cargo are set to empty values, as this new ship has none of its
        // own to read from the database.
        figure->setShipEffect(KVEShipEffectModel::create());
        figure->setEffects(sg::SGArray::create());
        figure->setSmallCrafts(sg::SGArray::create());
        figure->setCargoTotal(0);
        figure->setNewShipPreview(true);
        // The limits are worked out last, after the models and compartments are on the figure, and
        // are skipped if the type, the summary or the game ship could not be read.
        if (figure->getShipType() != nullptr && summary != nullptr && figure->getGameShip() != nullptr) {
            figure->updateShipLimits();
        }
    } catch (const std::exception& error) {
        sg::SGLog("The starport could not preview the %s: %s", type->getShipTypeName().c_str(), error.what());
        return nullptr;
    }
    return figure;
}

void KVZoneStarportNewShip::previewShip(sg::SGObject*)
{
    KVEShipTypeModel* type = selectedType();
    if (type == nullptr) {
        return;
    }
    playSoundEffect(kNewShipClickSound, false);
    KVMapShipSprite* figure = previewFigure(type);
    KVZoneStarportComponents* screen =
        figure != nullptr ? KVZoneStarportComponents::create(nullptr, getRegionMap(), figure) : nullptr;
    // Covers both failures, no figure and no screen, so the player gets a message instead of an
    // empty scene.
    if (screen == nullptr) {
        showNotice("The starport cannot show this ship right now.");
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    // The scene is pushed, so this screen stays underneath with its filters and selection and is
    // there again when the preview is closed.
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kNewShipPushFade, scene));
}

// ---- Purchase ----

void KVZoneStarportNewShip::purchaseShip(sg::SGObject*)
{
    KVEShipTypeModel* type = selectedType();
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    KVRegionMap* map = getRegionMap();
    if (type == nullptr || db == nullptr || game == nullptr || map == nullptr) {
        return;
    }
    // The rules again, whatever the button showed.
    const std::vector<std::string> refusals = refusalsFor(type);
    if (!refusals.empty()) {
        playSoundEffect(24, false);
        showNotice(refusals.front());
        return;
    }
    // The price is taken before anything is written, so the amount charged and the amount in the
    // log are the same number.
    const int price = priceOf(type);
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    KVEMapPlanetModel* planet = zoneDelegate->getMapPlanet();
    try {
        // An exception before release() skips it, and the savepoint then undoes the database
        // writes of this block as it goes out of scope.
        KVESavepoint unit(*db->getDb(), "starport_new_ship");
        if (discountTalent != nullptr) {
            // The talent is spent under the turn in which the purchase was made, so this has to
            // come before the turn moves on. A purchase in turn 310 marks the talent with 310,
            // while the log entry further down carries 311.
            spendDiscountTalent(*db, game->getTurn());
        }
        // refusalsFor has already required at least the price, so 5000 credits and a price of 4200
        // leave 800; the floor of 0 is a backstop.
        game->setMoney(std::max(0, game->getMoney() - price));
        game->setTurn(std::max(KV2GameDataModel::kFirstTurn, game->getTurn() + 1));
        db->updateGameData(game);
        const int id = gamedb::createShipDatabase(*db, type->getId(), -1, -1, type->getShipTypeName());
        // The new ship is placed in the zone where it was bought; without a zone it gets zone 0.
        gamedb::updateShipMapZone(*db, id, zone != nullptr ? zone->getId() : 0);
        KVEGameScoreModel* score = gamedb::readGameScore(*db, kShipsOwnedScore);
        if (score == nullptr) {
            score = KVEGameScoreModel::create();
        }
        score->setScoreType(kShipsOwnedScore);
        // A missing score starts as a fresh model, and a negative value counts as 0 before the
        // ship is added: -1 becomes 1, and 3 becomes 4.
        score->setScoreValue(std::max(0, score->getScoreValue()) + 1);
        gamedb::saveGameScore(*db, score);
        KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
        KVERegionModel* region = regionMap != nullptr ? regionMap->getRegion() : nullptr;
        entry->setRegionId(region != nullptr ? region->getId() : 0);
        entry->setEntryTypeId(kPurchaseLogType);
        entry->setGameTurn(game->getTurn());
        entry->setLogEntry(newShipText("Purchased a newly constructed %s for %s while at the %s Starport in the %s "
                                       "system.",
                                       type->getShipTypeName().c_str(), formatMoney(price),
                                       zone != nullptr ? zone->getName().c_str() : "",
                                       planet != nullptr ? planet->getName().c_str() : ""));
        gamedb::insertCaptainsLog(*db, entry);
        unit.release();
    } catch (const std::exception& error) {
        sg::SGLog("The starport's sale failed and was undone: %s", error.what());
        playSoundEffect(24, false);
        tellRefusal("That could not be done and was called off.", error);
        return;
    }
    // The commit comes after the block above has closed, so the savepoint is finished before the
    // surrounding save is written.
    map->commitSaveTransaction();
    zoneDelegate->refreshZoneHeader();
    zoneDelegate->refreshServicePanel();
    // Input is switched off before the fade, so that a second tap on the button during the
    // transition cannot buy another ship.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kNewShipPopFade);
}

// ---- Filters and sorting ----

void KVZoneStarportNewShip::filterOptionChosen(sg::SGObject* sender)
{
    setInputEnabled(false);
    playSoundEffect(kNewShipRowSound, false);
    int tag = 0;
    if (starportfilters::senderValue(sender, &tag)) {
        if (tag == newshiplist::kFilterClear) {
            activeFilters.clear();
        } else if (activeFilters.count(tag) > 0) {
            activeFilters.erase(tag);
        } else {
            activeFilters.insert(tag);
        }
        // The marks are redrawn from the set just changed. The last argument tells whether any
        // filter is active, so it turns false after a clear or when the last one is tapped off.
        starportfilters::showMarks(
            menus, [this](int id) { return activeFilters.count(id) > 0; }, !activeFilters.empty());
        refreshShipList();
    }
    setInputEnabled(true);
}

void KVZoneStarportNewShip::sortOptionChosen(sg::SGObject* sender)
{
    // The menu closes whether or not the sender carries a value; without one the sort mode and the
    // list stay as they are. Choosing the current mode again just rebuilds the list in the same
    // order.
    menus.sortDropdown->setVisible(false);
    int mode = 0;
    if (starportfilters::senderValue(sender, &mode)) {
        sortMode = mode;
        refreshShipList();
    }
}

// ---- Leaving ----

void KVZoneStarportNewShip::openShipStatus(sg::SGObject*)
{
    if (KVRegionMap* map = getRegionMap()) {
        map->openShipStatus();
    }
}
