/*
 * Runs the shop for one hangar compartment of a ship: it lists the craft a starport offers, shows
 * what is docked, and carries out the sale or purchase. init loads the offers and the docked craft
 * once; after that the list side works on offeredCrafts, its filtered and sorted view shown, and
 * selectedIndex, which is an index into shown. Picking a row, selling and buying each rebuild the
 * left panel through buildDockedPanel, which chooses its texts and its one button from whether a
 * craft is docked and whether an offer is picked. The hangar must be empty before a purchase, so
 * replacing a craft takes a sale first and a purchase after it. Filter and sort changes go through
 * refreshCraftList, which drops the pick, while a sale or purchase writes the database first and
 * then reads the ship's craft back.
 */
#include "starport/KVZoneStarportNewCraft.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVESmallCraftModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "nodes/SGRGBAProtocol.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVTextFormat.h"
#include "sprites/SGSprite.h"
#include "panels/KVPanels.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSpriteFrameCache.h"
#include "starport/KVDeckCompsDelegate.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"

namespace {

// The panel's menu uses this value and the list window gets it plus one, -1023, so the two do not
// share a touch priority.
constexpr int kCraftTouchPriority = -1024;
constexpr int kCraftClickSound = 1;
constexpr int kCraftRowSound = 20;
constexpr float kCraftPushFade = 0.18f;
// Half the width of the two toggles standing 10 points apart.
// The docked-craft panel's text styles: plain texts, notes (discounts and
// refusals) and section headings; its lower section's frame and hex bands.
constexpr int kTextStyle = 1;
constexpr int kNoteStyle = 3;
constexpr int kHeaderStyle = 9;
constexpr const char* kSectionFrame = "textarea_bg3.png";
constexpr const char* kHexBand = "tiles/tiler_hex.png";
// Both bands keep this width however wide the section is. On a 1920-point screen the section is
// 972 wide or more, which leaves at least 460 points between them.
constexpr float kHexBandWidth = 256;

// The result is a string of its own, so one text stays valid while others are formatted. Where a C
// string is needed, callers take c_str() within the same expression, before the temporary goes.
template <class... Args>
std::string craftText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// The order of entries ties in with layout.rows in buildFrame: the rows start with the counts 3,
// 3, 5 and 5, which add up to the 16 entries here. Adding or moving an entry calls for the same
// change there. The first value of each entry is the id that onFilterButton puts into
// activeFilters.
const starportfilters::FilterOption kCraftFilters[] = {
    {0, "btn_filter_avail_normal", "Clear Filters", "Show all craft options"},
    {1, "btn_filter_exacttype_normal", "Exact Match",
     "Only show craft that exactly match the type of the craft we are replacing"},
    {13, "btn_filter_ignoremins_normal", "Ignore Upgrade Minimums",
     "Show all possible craft including those that are not for sale here due to low zone Military, Starport or "
     "Economy Rating"},
    {34, "btn_filter_ship_bomber_normal", "Bomber Craft",
     "Show craft flown by Wing Bombers and used in devastating attack runs"},
    {35, "btn_filter_ship_interdictor_normal", "Interdictor Craft",
     "Show craft flown by Wing Leaders which can be used offensively or defensively"},
    {36, "btn_filter_ship_shuttle_normal", "Shuttle Craft",
     "Show craft flown by Wing Commandos which can be used in long distance boarding"},
    {20, "small_banner_diff_0", "Any Faction", "Show all craft regardless of their faction restriction"},
    {21, "small_banner_1", "Ve Zevivo", "Only show craft specific to Ve Zevivo Syndicate"},
    {22, "small_banner_2", "Dazed", "Only show craft specific to Dazed Syndicate"},
    {23, "small_banner_3", "Razizad", "Only show craft specific to Razizad Syndicate"},
    {24, "small_banner_4", "Zazure", "Only show craft specific to House Zazure"},
    {25, "small_banner_5", "Zivaz", "Only show craft specific to Clan Zivaz"},
    {26, "small_banner_6", "Steel Song", "Only craft specific to Steel Song Clan"},
    {27, "small_banner_7", "Zuzovavav", "Only craft specific to Clan Zuzovavav"},
    {28, "small_banner_8", "Alta Mesa", "Only craft specific to Clan Alta Mesa"},
    {29, "small_banner_9", "Veruva", "Only craft specific to Clan Veruva"},
};

// Each entry pairs a sort mode with its button image. Just one mode is in force at a time, and
// onSortButton stores its value in the game state, so renumbering the modes would change what a
// stored value means.
const starportfilters::SortOption kCraftSorts[] = {
    {craftoffers::kSortByType, "btn_sort_econtype_normal"}, {craftoffers::kSortNameAZ, "btn_sort_name_az_normal"},
    {craftoffers::kSortNameZA, "btn_sort_name_za_normal"},  {craftoffers::kSortPrice, "btn_sort_price_normal"},
    {craftoffers::kSortFaction, "btn_sort_faction_normal"}, {craftoffers::kSortRank, "btn_filter_rank_normal"},
};

}  // namespace

// ---- Making ----

KVZoneStarportNewCraft* KVZoneStarportNewCraft::create(KVZoneDelegate* zoneDelegate, KVRegionMap* host,
                                                       KVMapShipSprite* ship, int compartmentId)
{
    // A screen that fails init has not been autoreleased yet, so it is deleted directly. On
    // success the caller gets an autoreleased object and has to add it to a parent or retain it to
    // keep it.
    auto* screen = new KVZoneStarportNewCraft();
    if (!screen->init(zoneDelegate, host, ship, compartmentId)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Swapping in null gives up the hold on each model; the casts give the null the member's pointer
// type. The pointers in shown are borrowed from offeredCrafts and need no release of their own.
KVZoneStarportNewCraft::~KVZoneStarportNewCraft()
{
    retainMember(offeredCrafts, static_cast<sg::SGArray*>(nullptr));
    retainMember(dockedCraft, static_cast<KVEGameSmallCraftModel*>(nullptr));
    retainMember(compartment, static_cast<KVEShipDeckCompartmentModel*>(nullptr));
}

// The number of offers before filtering, which is the second figure of the "Shown" label. It is 0
// as long as no offers are loaded.
int KVZoneStarportNewCraft::getOfferedCount() const
{
    return offeredCrafts != nullptr ? static_cast<int>(offeredCrafts->count()) : 0;
}

// Refuses a ship without a game ship record, because its id is the key for reading and writing the
// craft of this hangar. The remaining steps depend on their order: discounts, offers and the
// docked craft have to be in place before the frame and the list are built from them.
bool KVZoneStarportNewCraft::init(KVZoneDelegate* zone, KVRegionMap* host, KVMapShipSprite* ship, int compartment_)
{
    if (!KVLayer::init() || zone == nullptr || host == nullptr || ship == nullptr || ship->getGameShip() == nullptr) {
        return false;
    }
    // Has to come before computeDiscounts and buildFrame, which read the member zoneDelegate;
    // nothing else in init sets it.
    openOn(zone, host);
    cellWidth = kCellWidth;
    cellHeight = kCellHeight;
    shipSprite = ship;
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1001);
    retainMember(scrollController, KVScrollController::create());
    compartmentId = compartment_;
    computeDiscounts();
    readScreenSize();
    layerWidth = screenWidth;
    layerHeight = screenHeight;
    CCGGameDb* db = getGameDb();
    retainMember(compartment, gamedb::readShipDeckCompartment(*db, compartmentId));
    // Only craft that are never for sale drop out here, for the life of the screen. Limits that
    // depend on the zone, the captain or the filters are applied later, on top of this list.
    sg::SGArray* all = gamedb::readSmallCrafts(*db);
    sg::SGArray* offered = sg::SGArray::create();
    for (unsigned i = 0; all != nullptr && i < all->count(); ++i) {
        auto* craft = dynamic_cast<KVESmallCraftModel*>(all->objectAtIndex(i));
        if (craft != nullptr && !craftoffers::neverOffered(craft)) {
            // The weapon is read once per offered craft and travels with it as its attached
            // object, so filtering and reselecting need no new read for it here.
            craft->setAttachedObject(gamedb::readShipWeapon(*db, craft->getShipWeaponId()));
            offered->addObject(craft);
        }
    }
    retainMember(offeredCrafts, offered);
    KVEGameSmallCraftModel* docked = gamedb::readGameSmallCraft(*db, ship->getGameShip()->getId(), compartmentId);
    // An empty hangar is held as a blank model and not as null. The other methods tell the two
    // cases apart by getId() > 0, so a change that stores null or gives the blank model an id
    // would upset them.
    retainMember(dockedCraft, docked != nullptr ? docked : KVEGameSmallCraftModel::create());
    if (dockedCraft->getId() > 0) {
        dockedCraft->setAttachedObject(gamedb::readShipWeapon(*db, dockedCraft->getShipWeaponId()));
    }
    // refreshCraftList fills the table, the count label and the empty-list label that buildFrame
    // creates, so it comes second.
    buildFrame();
    refreshCraftList();
    return true;
}

// Merges the zone's ally discount and the talent discount into the one priceFactor used for
// offers. It runs at init and again after a purchase, since buying may use up the talent and so
// change the price of the next craft.
void KVZoneStarportNewCraft::computeDiscounts()
{
    const int zoneDiscount = zoneDelegate != nullptr ? zoneDelegate->serviceDiscount(kAllyKey) : 0;
    talentDiscount = readDiscountTalent(kTalentAction);
    priceFactor = craftoffers::priceFactor(zoneDiscount, talentDiscount);
}

// The panel shows this price and buyCraft charges it, so both must keep using this method. A null
// craft costs 0.
int KVZoneStarportNewCraft::priceOf(const KVESmallCraftModel* craft) const
{
    return craft != nullptr ? craftoffers::craftPrice(craft->getCost(), priceFactor) : 0;
}

// Collected anew on each call, so a sale or purchase that changes dockedCraft shows in the next
// filtering or drawing. Without a zone the economy, military and faction values keep the defaults
// of Context; without a faction rank the captain counts as rank 0.
craftoffers::Context KVZoneStarportNewCraft::offerContext()
{
    craftoffers::Context c;
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    if (zone != nullptr) {
        c.econRating = zone->getEconRating();
        c.militaryRating = zone->getMilitaryRating();
        c.zoneFactionId = zone->getFactionId();
    }
    c.starportRating = zoneDelegate != nullptr ? zoneDelegate->effectiveStarportRating() : 0;
    KVECharacterRankModel* rank = zoneDelegate != nullptr ? zoneDelegate->getFactionRank() : nullptr;
    c.captainRank = rank != nullptr ? rank->getRank() : 0;
    c.dockedCraftType = dockedCraft != nullptr ? dockedCraft->getCraftTypeId() : 0;
    return c;
}

void KVZoneStarportNewCraft::buildFrame()
{
    const int W = screenWidth;
    const int H = screenHeight;
    // The frame is the screen less 10 by 120 points but at least 860 by 560. On a 1920 by 1080
    // screen that gives 1910 by 960.
    const int fw = std::max(W - 10, 860);
    const int fh = std::max(H - 120, 560);
    panelSize = sg::SGSize(fw, fh);
    // The list's side has a fixed width, so a wide screen gives its extra room to the docked-craft
    // panel. With a frame 1910 wide the left pane gets 1030, and the list's pane runs from 1064 to
    // 1912. Frames of 1648 or less use 800.
    const int lw = fw > 1648 ? fw - 880 : 800;
    addFramePiece("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(5, 50), sg::SGSize(fw, fh + 66));
    addFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(lw + 34, 96),
                  sg::SGSize(848, fh - 56));
    scrollDetailUnder(
        addFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(24, 96), sg::SGSize(lw, fh - 56)));
    addFramePiece("ui_table5_inner.png", sg::SGRect(), sg::SGPoint(lw + 38, 102), sg::SGSize(836, fh - 68));
    // The craft panel sits inside the left pane: a pane 1030 wide gives a panel of 1012, and
    // buildDockedPanel takes another 40 off for its texts, leaving 972.
    craftPanelSize = sg::SGSize(lw - 18, fh - 124);
    craftPanelPosition = sg::SGPoint(32, 103);
    listSize = sg::SGSize(kCellWidth, fh - 34);
    listPosition = sg::SGPoint(lw + 48, 103);
    // The window's frame is the list's size.
    tableView = addListWindow("MANAGE CRAFT", sg::SGSize(listSize.width, listSize.height - 118),
                              sg::SGPoint(listPosition.x + 3, listPosition.y), 0, kCraftTouchPriority + 1);
    // The drop-downs and their toggles stand by the list's title box.
    sg::SGNode* box = getChildByTag(kWindowTitleBoxTag);
    // The title box is found by tag, so addListWindow has to run first. A missing box counts as
    // width 0. With a screen of 1920 and a box of 400 the toggles stand at 960 + 200 + 66 = 1226.
    const float titleBox = box != nullptr ? box->getContentSize().width : 0.0f;
    const float toggleX = W * 0.5f + titleBox / 2 + 66;
    scrollController->setListView(tableView);
    // Created once and kept hidden; refreshCraftList shows it when the filters leave no craft.
    emptyListLabel = createLabel("No craft meet the current filter requirements", kCellWidth - 200, -1, kSmallBlueFont);
    if (emptyListLabel != nullptr) {
        emptyListLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        emptyListLabel->setPosition(sg::SGPoint(listPosition.x + listSize.width / 2,
                                                craftPanelPosition.y + craftPanelSize.height / 2));
        emptyListLabel->setVisible(false);
        addChild(emptyListLabel, 2);
    }
    addStarportMenu(menu_selector(KVZoneStarportNewCraft::openShipStatus));
    refreshCreditTray();
    addZoneRatings();
    starportfilters::Layout layout;
    // Kinds and types in the first column, the factions in the second.
    layout.filterWidth = 540;
    // The first row's buttons take touches before the others.
    layout.rows = {{3, 6, 45, 1, 240, -1002}, {3, 10, 45, 1, 240}, {5, 15, 90, 2, 340}, {5, 15, 90, 2, 340}};
    layout.fitFilterPanel = true;
    layout.sortPanel = sg::SGSize(280, 160);
    layout.touchPriority = kCraftTouchPriority;
    layout.barPosition = sg::SGPoint(toggleX, H - 27);
    layout.filterAt = sg::SGPoint(W * 0.5f + titleBox / 2 - 300, H - 328);
    layout.sortAt = sg::SGPoint(W * 0.5f + titleBox / 2 - 46, H - 228);
    buildFilterMenus(kCraftFilters, kCraftSorts, layout, menu_selector(KVZoneStarportNewCraft::onFilterButton),
                     menu_selector(KVZoneStarportNewCraft::onSortButton), [](int) { return false; });
    // Starts out empty because the figures are known only after filtering. refreshCraftList finds
    // the label by kShownCountTag and writes them.
    if (sg::SGLabelBMFont* shownCount = createLabel("", 0, kShownCountTag, kTitleFont)) {
        shownCount->setAnchorPoint(sg::SGPoint(0, 0.5f));
        shownCount->setPosition(sg::SGPoint(W / 2 + 332, H - 28));
        addChild(shownCount, 6);
    }
    CCGGameDb* db = getGameDb();
    // A ship whose type is not known shows 0 as its base mass.
    KVEShipTypeModel* type = shipSprite->getShipType();
    if (sg::SGLabelBMFont* mass =
            createLabel(craftText("Ship Mass %d/%d", gamedb::sumShipMass(*db, shipSprite->getGameShip()->getId()),
                                  type != nullptr ? type->getBaseMass() : 0)
                            .c_str(),
                        0, kMassTag, kTitleFont)) {
        mass->setAnchorPoint(sg::SGPoint(1, 0.5f));
        mass->setPosition(sg::SGPoint(W / 2 - 232, H - 28));
        addChild(mass, 6);
    }
}

// ---- The list ----

void KVZoneStarportNewCraft::refreshCraftList()
{
    // Each refresh starts from the full offer, so switching a filter off brings its craft back
    // without another database read.
    std::vector<KVESmallCraftModel*> offered;
    for (unsigned i = 0; offeredCrafts != nullptr && i < offeredCrafts->count(); ++i) {
        offered.push_back(static_cast<KVESmallCraftModel*>(offeredCrafts->objectAtIndex(i)));
    }
    // Must be replaced before reloadData, because both table callbacks read their rows from shown.
    shown = craftoffers::shownCrafts(offered, activeFilters, sortMode, offerContext());
    if (auto* count = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kShownCountTag))) {
        count->setString(craftText("%d/%d Shown", static_cast<int>(shown.size()), getOfferedCount()).c_str());
    }
    // The old index counted rows of the previous shown and could now mean another craft or lie
    // past the end. Dropping the pick before buildDockedPanel makes the panel fall back to the
    // docked craft or the empty hangar.
    selectedIndex = -1;
    if (emptyListLabel != nullptr) {
        emptyListLabel->setVisible(shown.empty());
    }
    buildDockedPanel(nullptr);
    // A plain reload, without the scroll position that reloadKeepingPlace restores, since the rows
    // may now be different ones.
    tableView->reloadData();
    tableOffsetX = static_cast<int>(tableView->getContainer()->getPosition().x);
}

unsigned int KVZoneStarportNewCraft::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned int>(shown.size());
}

sg::extension::SGTableViewCell* KVZoneStarportNewCraft::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                         unsigned int idx)
{
    sg::extension::SGTableViewCell* cell = listCell(table);
    // An index past the end gives back the bare cell instead of reading beyond shown.
    KVESmallCraftModel* craft = idx < shown.size() ? shown[idx] : nullptr;
    if (craft == nullptr) {
        return cell;
    }
    const craftoffers::Context c = offerContext();
    fillSmallCraftTypeDetail(*this, cell, craft, false, 1, priceFactor, c.starportRating, c.militaryRating, c.econRating,
                             c.captainRank, hoverLayer, 1);
    KV2GameDataModel* game = getGameData();
    const bool selected = static_cast<int>(idx) == selectedIndex;
    // Missing game data counts as unaffordable. The test uses the same cost and priceFactor as
    // priceOf, so discounts apply to the look of a row as well.
    const bool unaffordable =
        game == nullptr || !craftoffers::craftAffordable(craft->getCost(), priceFactor, game->getMoney());
    const auto show = [cell](int tag, bool visible) {
        if (sg::SGNode* node = cell->getChildByTag(tag)) {
            node->setVisible(visible);
        }
    };
    // Exactly one of the three conditions holds, and being selected outranks being unaffordable.
    // All three nodes are set on each pass because a recycled cell may still show the state of its
    // former row.
    show(9986, !selected && !unaffordable);
    show(9987, selected);
    show(9988, !selected && unaffordable);
    // A craft out of reach is drawn faded; a recycled cell gets its full
    // strength back.
    if (auto* content = dynamic_cast<sg::SGRGBAProtocol*>(cell->getChildByTag(kCraftContentTag))) {
        content->setOpacity(!selected && unaffordable ? 128 : 255);
    }
    if (!selected) {
        show(211, !unaffordable);
        show(212, unaffordable);
    }
    return cell;
}

void KVZoneStarportNewCraft::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    // A null cell becomes -1, which selectRow treats as no row at all.
    selectRow(cell != nullptr ? static_cast<int>(cell->getIdx()) : -1);
}

// Touching the picked row again clears the pick: with row 4 picked, touching 4 gives -1, and
// touching 2 gives 2. An index out of range keeps the pick and plays no sound, but the table is
// still reloaded.
void KVZoneStarportNewCraft::selectRow(int index)
{
    if (index >= 0 && index < static_cast<int>(shown.size())) {
        selectedIndex = selectedIndex == index ? -1 : index;
        playSoundEffect(kCraftRowSound, false);
        buildDockedPanel(nullptr);
    }
    reloadKeepingPlace();
}

// Redraws the rows where the captain has scrolled to. The offset is saved before reloadData and
// put back without animation afterwards. This suits callers that leave shown untouched, as the old
// offset fits only a list of the same length.
void KVZoneStarportNewCraft::reloadKeepingPlace()
{
    const sg::SGPoint saved = tableView->getContentOffset();
    tableView->reloadData();
    tableOffsetX = static_cast<int>(tableView->getContainer()->getPosition().x);
    tableView->setContentOffset(saved, false);
}

// Returns null when nothing is picked, which the panel and buyCraft take as "no offer". The
// pointer is borrowed from offeredCrafts.
KVESmallCraftModel* KVZoneStarportNewCraft::pickedOffer()
{
    return selectedIndex >= 0 && selectedIndex < static_cast<int>(shown.size()) ? shown[selectedIndex] : nullptr;
}

// ---- The docked craft's panel ----

void KVZoneStarportNewCraft::buildDockedPanel(sg::SGObject*)
{
    // The whole panel is built anew from two facts, docked or not and offer or none. That gives
    // four cases: sell the docked craft, an empty hangar, sell before replacing, and purchase.
    const float w = craftPanelSize.width - 40;
    KVELinearLayer* stack = KVELinearLayer::create();
    stack->setSpacing(10);
    // The former button belongs to the panel being replaced, and an empty hangar without a pick
    // creates no new one.
    holderButton = nullptr;
    KVESmallCraftModel* offer = pickedOffer();
    const bool docked = dockedCraft != nullptr && dockedCraft->getId() > 0;
    const int saleValue = docked ? dockedCraft->getSellValue() : 0;
    const auto title = [&](const std::string& text) {
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), w, -1, kTitleFont)) {
            stack->addNode(label);
        }
    };
    const auto text = [&](const std::string& t, const char* font, const std::string& icon, int style = kTextStyle) {
        stack->addNode(createTextBlock(t.c_str(), w, -1, font, style, icon));
    };
    // Turned false only in the purchase case, by a lacking rating or by the wrong faction. The
    // button is still drawn then, but disabled, with the reason given in the texts above it.
    bool allowed = true;
    if (!offer && docked) {
        title("Currently Docked Craft");
        text(craftText("We can sell the %s craft that is currently docked in this hangar for %s. Any Maintenance "
                       "Points and Hull Damage reduce its resale value.",
                       dockedCraft->getCraftName().c_str(), formatMoney(saleValue)),
             kSmallWhiteFont, "icon_prop_credits.png");
    } else if (!offer) {
        title("Empty Hangar");
        text("This hangar is waiting for a new Craft to be purchased and docked here. Pick a Craft from the list on "
             "the right.",
             kSmallWhiteFont, "icon_prop_smallcraft.png");
    } else if (docked) {
        title("Replace Current Craft?");
        text(craftText("To purchase a new craft to dock in this hangar, we must sell the %s craft that is currently "
                       "stored here for %s.",
                       dockedCraft->getCraftName().c_str(), formatMoney(saleValue)),
             kSmallWhiteFont, "icon_prop_credits.png");
    } else {
        title(craftText("Purchase New %s Craft?", offer->getCraftName().c_str()));
        const int ally = zoneDelegate->serviceDiscount(kAllyKey);
        if (ally > 0) {
            if (sg::SGLabelBMFont* label = createLabel(
                    craftText("Our local ally %s is granting a %d%% discount on new craft.",
                              zoneDelegate->serviceDiscountSource(kAllyKey).c_str(), ally)
                        .c_str(),
                    w, -1, kSmallWhiteFont)) {
                stack->addNode(label);
            }
        }
        // These conditions govern the note alone. The talent's discount is already part of
        // priceFactor, so the price below includes it even when the line is left out.
        if (discountTalent != nullptr && discountTalent->getId() != -1 && discountTalent->getResultType() == 1) {
            // Only a holder aboard is named.
            KVMapShipSprite* active = activeFigure();
            if (active != nullptr && active->getCrewMember(discountTalent->getGameCharacterId()) != nullptr) {
                text(talentDiscountLine(talentDiscount, "new craft"), kSmallBlueFont,
                     discountTalent->getButtonImageName(), kNoteStyle);
            }
        }
        text(craftText("We can purchase a new %s craft to dock in this hangar for %s.", offer->getCraftName().c_str(),
                       formatMoney(priceOf(offer))),
             kSmallWhiteFont, "icon_prop_credits.png");
        const craftoffers::Context c = offerContext();
        const std::string lacking = craftoffers::lackingRatingsText(offer, c);
        if (!lacking.empty()) {
            text(lacking, "fonts/font_body_red.fnt", "icon_event_skill_shipops_fail.png", kNoteStyle);
            allowed = false;
        }
        // Faction 0 marks a craft without a faction limit. A craft of faction 3 passes at a zone
        // of faction 3 and is refused at a zone of faction 5; both refusals can appear together
        // with the ratings text.
        if (offer->getFactionId() != 0 && offer->getFactionId() != c.zoneFactionId) {
            text(craftText("This craft is only sold at %s starports.", factionShortName(offer->getFactionId())),
                 "fonts/font_body_red.fnt", factionSmallBannerImage(offer->getFactionId()), kNoteStyle);
            allowed = false;
        }
    }
    // A docked craft decides the button: even with an offer picked it sells, and the figure beside
    // it is the sale value. The offer's price appears only once the hangar is empty.
    if (docked || offer != nullptr) {
        sg::SGNode* holder = sg::SGNode::create();
        sg::extension::SGScale9Sprite* plate = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
            "ui_exchange_purchase_holder.png", sg::SGRect(125, 25, 5, 10));
        // If the plate's image cannot be had, the holder still gets a height of 64, so the price
        // and the button keep their row.
        const float height = plate != nullptr ? plate->getContentSize().height : 64;
        holder->setContentSize(sg::SGSize(w, height));
        if (plate != nullptr) {
            plate->setContentSize(sg::SGSize(w - 20, height));
            plate->setAnchorPoint(sg::SGPoint(0.5f, 0));
            plate->setPosition(sg::SGPoint(w / 2, 0));
            holder->addChild(plate);
        }
        KV2GameDataModel* game = getGameData();
        const int price = docked ? saleValue : priceOf(offer);
        if (sg::SGLabelBMFont* label = createLabel(formatMoney(price), 0, 100, "fonts/font_kv2_yellow.fnt")) {
            label->setAnchorPoint(sg::SGPoint(1, 0.5f));
            // The price ends at w - 188 and the button's menu stands at w - 97, so longer amounts
            // grow to the left, away from the button. With w at 972 these are 784 and 875.
            label->setPosition(sg::SGPoint(w - 188, 34));
            holder->addChild(label);
        }
        if (docked) {
            holderButton = createButton("btn_sell", this, menu_selector(KVZoneStarportNewCraft::sellCraft));
        } else {
            // offer is not null here, since the holder is built for a docked craft or an offer and
            // this is the branch without a docked one.
            const bool enabled = allowed && game != nullptr &&
                                 craftoffers::craftAffordable(offer->getCost(), priceFactor, game->getMoney());
            holderButton =
                createButton("btn_purchase", this, menu_selector(KVZoneStarportNewCraft::buyCraft), -1, enabled);
            holderButton->setEnabled(enabled);
        }
        // The null ends the variable list of menu items and has to stay last.
        sg::SGMenu* menu = sg::SGMenu::create(holderButton, nullptr);
        menu->setTouchPriority(kCraftTouchPriority);
        menu->setPosition(sg::SGPoint(w - 97, 30));
        holder->addChild(menu);
        stack->addNode(holder);
    }
    // The hover areas sit in hoverLayer and not in the panel, so they do not go away with the old
    // stack. They are removed before craftNode adds the new ones under the same tag.
    hoverLayer->removeHoversWithTag(kPanelHoverTag);
    // The lower section: its pieces top to bottom, centred on one framed
    // background between two hex bands.
    std::vector<sg::SGNode*> section;
    // Adds the piece to section and not to the stack, so that framedSection can put all pieces on
    // one background. The docked craft is drawn with factor 1 and -1 for ratings and rank, while
    // an offer gets the zone's figures and the discounted price.
    const auto craftNode = [&](bool own) {
        sg::SGNode* node = sg::SGNode::create();
        if (own) {
            fillSmallCraftDetail(*this, node, dockedCraft, false, 0, 1.0f, -1, -1, -1, -1, hoverLayer, kPanelHoverTag);
        } else {
            const craftoffers::Context c = offerContext();
            fillSmallCraftTypeDetail(*this, node, offer, false, 1, priceFactor, c.starportRating, c.militaryRating,
                                     c.econRating, c.captainRank, hoverLayer, kPanelHoverTag);
        }
        section.push_back(node);
    };
    // Reads the pilot from dockedCraft, so it is called only in the cases with a docked craft. A
    // pilot id of 0 means that nobody is assigned, and the button then offers to assign one.
    const auto pilotBar = [&]() {
        section.push_back(createMiniGameBar(
            static_cast<int>(w), this, menu_selector(KVZoneStarportNewCraft::openCraftCrews), -1, 0,
            dockedCraft->getGameCharacterId() != 0 ? "btn_text_change" : "btn_text_assign", "Assign Pilot to Craft",
            "Every craft needs a specialist pilot to fly it out of the ship's hangar and into battle.", ""));
    };
    const auto sectionTitle = [&](const char* heading) {
        stack->addNode(createTextBlock(heading, w, -1, kTitleFont, kHeaderStyle, ""));
    };
    // The pilot bar follows the docked craft directly, ahead of the offer, because the pilot
    // belongs to the old craft.
    if (docked && offer != nullptr) {
        sectionTitle("CRAFT COMPARISON (OLD AND NEW)");
        craftNode(true);
        pilotBar();
        craftNode(false);
    } else if (docked) {
        sectionTitle("CURRENTLY DOCKED CRAFT");
        craftNode(true);
        pilotBar();
    } else if (offer != nullptr) {
        sectionTitle("NEW CRAFT");
        craftNode(false);
    }
    // An empty hangar without a pick has no pieces and so gets no frame.
    if (!section.empty()) {
        stack->addNode(framedSection(section, w));
    }
    dockedPanel = stack;
    placeDetailStack(stack, craftPanelPosition, craftPanelSize.width,
                     sg::SGSize(craftPanelSize.width + 50, craftPanelSize.height + 56), false);
}

// Measures first and places afterwards: the section is as tall as its pieces together and as wide
// as the widest, but at least the given width. A background or band that cannot be created is left
// out, while the pieces still appear.
sg::SGNode* KVZoneStarportNewCraft::framedSection(const std::vector<sg::SGNode*>& pieces, float width)
{
    float sectionWidth = width;
    float height = 0;
    for (sg::SGNode* piece : pieces) {
        sectionWidth = std::max(sectionWidth, piece->getContentSize().width);
        height += piece->getContentSize().height;
    }
    sg::SGNode* node = sg::SGNode::create();
    node->setContentSize(sg::SGSize(sectionWidth, height));
    if (sg::extension::SGScale9Sprite* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName(kSectionFrame)) {
        back->setAnchorPoint(sg::SGPoint(0, 0));
        back->setPosition(sg::SGPoint(0, 0));
        back->setContentSize(sg::SGSize(sectionWidth, height));
        node->addChild(back, 0);
    }
    if (sg::SGSprite* left = createTiledSprite(kHexBandWidth, height, kHexBand)) {
        left->setAnchorPoint(sg::SGPoint(0, 0));
        left->setPosition(sg::SGPoint(0, 0));
        node->addChild(left, 1);
    }
    if (sg::SGSprite* right = createTiledSprite(kHexBandWidth, height, kHexBand)) {
        // Anchored at its right edge and mirrored, so the band ends flush with the section and
        // faces the left one.
        right->setAnchorPoint(sg::SGPoint(1, 0));
        right->setPosition(sg::SGPoint(sectionWidth, 0));
        right->setFlipX(true);
        node->addChild(right, 1);
    }
    // Positions count from the bottom, so the walk starts at the full height and subtracts each
    // piece before placing it. Pieces of 200, 60 and 180 make 440 and land at 240, 180 and 0. In a
    // section 972 wide, a piece of 836 starts at 68.
    float top = height;
    for (sg::SGNode* piece : pieces) {
        const sg::SGSize size = piece->getContentSize();
        top -= size.height;
        piece->setAnchorPoint(sg::SGPoint(0, 0));
        piece->setPosition(sg::SGPoint((sectionWidth - size.width) / 2, top));
        node->addChild(piece, 2);
    }
    return node;
}

// ---- Selling and buying ----

void KVZoneStarportNewCraft::sellCraft(sg::SGObject*)
{
    // This method only asks; the sale itself takes place in modalBoxClosed once the box reports
    // its answer.
    if (dockedCraft == nullptr || dockedCraft->getId() <= 0) {
        return;
    }
    showModalBox(kSellBox, {"btn_yes", "btn_no", ""}, craftText("Sell %s Craft?", dockedCraft->getCraftName().c_str()),
                 "Are you sure that you want to sell this craft back to the starport, leaving this hangar empty?",
                 "This action cannot be undone and we will need to purchase a new craft to fill the hangar.", this);
}

// Carries out the sale for answer 1 of the sell box. The tag keeps the answers of other boxes from
// selling anything, and the hangar is checked again because the answer arrives later than the
// question.
void KVZoneStarportNewCraft::modalBoxClosed(int tag, int answer)
{
    if (tag != kSellBox || answer != 1 || dockedCraft == nullptr || dockedCraft->getId() <= 0) {
        return;
    }
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    {
        // The credited money and the deleted craft belong to one change, so both are written
        // inside the same savepoint.
        KVESavepoint savepoint(*db->getDb(), "sell_craft");
        // Worn-out craft sell for nothing, never for a debt.
        game->setMoney(std::max(game->getMoney() + dockedCraft->getSellValue(), 0));
        db->updateGameData(game);
        gamedb::deleteGameSmallCraft(*db, dockedCraft->getId());
        savepoint.release();
    }
    // Replaced only after the deletion, which still needs the old model's id. The blank model
    // makes the rebuilt panel show an empty hangar.
    retainMember(dockedCraft, KVEGameSmallCraftModel::create());
    selectedIndex = -1;
    rereadShipCraft();
    playSoundEffect(kCraftRowSound, false);
    buildDockedPanel(nullptr);
    // Told last, after rereadShipCraft, so that the delegate finds the ship's new craft list. The
    // delegate is optional.
    if (deckCompsDelegate != nullptr) {
        deckCompsDelegate->deckComponentsChanged();
    }
    // The rows need redrawing because the new balance can bring faded offers within reach.
    reloadKeepingPlace();
    refreshCreditTray();
}

// The ship shown here and the active ship may be two sprites for the same game ship. They are
// therefore compared by id as well as by pointer, and each gets a list from its own read;
// otherwise the active one would keep the old craft.
void KVZoneStarportNewCraft::rereadShipCraft()
{
    CCGGameDb* db = getGameDb();
    const int shipId = shipSprite->getGameShip()->getId();
    shipSprite->setSmallCrafts(gamedb::readGameSmallCrafts(*db, shipId));
    KVMapShipSprite* active = activeFigure();
    if (active != nullptr && active != shipSprite && active->getGameShip() != nullptr &&
        active->getGameShip()->getId() == shipId) {
        active->setSmallCrafts(gamedb::readGameSmallCrafts(*db, shipId));
    }
}

void KVZoneStarportNewCraft::buyCraft(sg::SGObject*)
{
    KVESmallCraftModel* offer = pickedOffer();
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    // The hangar takes one craft, so a purchase with one still docked ends here after refreshing
    // the credits.
    if (offer == nullptr || db == nullptr || game == nullptr || (dockedCraft != nullptr && dockedCraft->getId() > 0)) {
        refreshCreditTray();
        return;
    }
    // Fixed before the talent is spent, so the captain pays the price that the panel showed.
    const int price = priceOf(offer);
    // Checked again against the current balance, whatever state the button was in. A price equal
    // to the balance passes: 500 credits buy a craft for 500 and leave 0.
    if (price > game->getMoney()) {
        showNotice("We cannot afford this new craft.");
        return;
    }
    {
        // Spending the talent, the payment, the new craft and the score are written within one
        // savepoint, so keep further writes of the purchase ahead of release().
        KVESavepoint savepoint(*db->getDb(), "buy_craft");
        if (discountTalent != nullptr) {
            spendDiscountTalent(*db, game->getTurn());
            // The entry names the talent's job, as every talent entry does.
            CCGDataDb* data = getDataDb();
            if (KVEShipsLogModel* entry = KVEShipsLogModel::createTalentEntry(
                    game->getTurn(), discountTalent,
                    craftText("Purchased new craft with %d%% discount.", talentDiscount),
                    data != nullptr ? data->readJobConfigName(discountTalent->getJobType(), false) : std::string())) {
                zoneDelegate->addLogEntry(entry);
            }
        }
        game->setMoney(std::max(game->getMoney() - price, 0));
        db->updateGameData(game);
        KVEGameSmallCraftModel* row = KVEGameSmallCraftModel::create();
        // The compartment record's id is preferred; if no record was read, the id given to create
        // stands in.
        row->setShipCompartmentId(compartment != nullptr ? compartment->getId() : compartmentId);
        row->setSmallCraftTypeId(offer->getId());
        row->setGameShipId(shipSprite->getGameShip()->getId());
        gamedb::insertGameSmallCraft(*db, row);
        KVEGameScoreModel* score = gamedb::readGameScore(*db, kCraftsBoughtScore);
        // The first purchase finds no score row and starts a new one. The increase below then
        // serves both the new and the existing row.
        if (score == nullptr) {
            score = KVEGameScoreModel::create();
            score->setScoreType(kCraftsBoughtScore);
        }
        score->setScoreValue(score->getScoreValue() + 1);
        gamedb::saveGameScore(*db, score);
        if (KVRegionMap* map = getRegionMap()) {
            map->applyBlockCode(score);
        }
        savepoint.release();
    }
    // Stands after the block so that the savepoint is closed before the map commits the save.
    zoneDelegate->refreshZoneHeader();
    if (KVRegionMap* map = getRegionMap()) {
        map->commitSaveTransaction();
    }
    selectedIndex = -1;
    // The row inserted above was given just three ids. Reading it back yields the stored record,
    // whose own id marks the hangar as occupied and lets the craft be sold.
    KVEGameSmallCraftModel* docked = gamedb::readGameSmallCraft(*db, shipSprite->getGameShip()->getId(), compartmentId);
    retainMember(dockedCraft, docked != nullptr ? docked : KVEGameSmallCraftModel::create());
    dockedCraft->setAttachedObject(gamedb::readShipWeapon(*db, dockedCraft->getShipWeaponId()));
    rereadShipCraft();
    playSoundEffect(kCraftRowSound, false);
    // The talent may be used up by now. The factor has to be worked out before the panel and the
    // rows are rebuilt, or they would show the old prices.
    computeDiscounts();
    buildDockedPanel(nullptr);
    if (deckCompsDelegate != nullptr) {
        deckCompsDelegate->deckComponentsChanged();
    }
    reloadKeepingPlace();
    refreshCreditTray();
}

// ---- Filters and sorting ----

void KVZoneStarportNewCraft::onFilterButton(sg::SGObject* sender)
{
    // Input stays off while marks, list and panel are rebuilt. There is no early return below, so
    // the last line turns it back on even for a sender without a value.
    setInputEnabled(false);
    playSoundEffect(kCraftRowSound, false);
    int id = 0;
    if (starportfilters::senderValue(sender, &id)) {
        // Filters toggle and add up: with 34 active, choosing 22 gives 34 and 22, and choosing 34
        // again leaves 22. The clear entry empties the list and is not stored in it.
        if (id == craftoffers::kClearFilters) {
            activeFilters.clear();
        } else if (auto found = std::find(activeFilters.begin(), activeFilters.end(), id);
                   found != activeFilters.end()) {
            activeFilters.erase(found);
        } else {
            activeFilters.push_back(id);
        }
        const auto isActive = [this](int v) {
            return std::find(activeFilters.begin(), activeFilters.end(), v) != activeFilters.end();
        };
        starportfilters::showMarks(menus, isActive, !activeFilters.empty());
        refreshCraftList();
    }
    setInputEnabled(true);
}

void KVZoneStarportNewCraft::onSortButton(sg::SGObject* sender)
{
    int mode = 0;
    // A sender that carries no mode changes nothing, and the drop-down stays open.
    if (!starportfilters::senderValue(sender, &mode)) {
        return;
    }
    menus.sortDropdown->setVisible(false);
    // The chosen mode is kept in the game state under sortStateKey, whereas activeFilters lives
    // only in this object.
    getGameDb()->keepGameState(sortStateKey, mode);
    sortMode = mode;
    refreshCraftList();
}

// ---- Leaving ----

void KVZoneStarportNewCraft::openShipStatus(sg::SGObject*)
{
    playSoundEffect(kCraftClickSound, false);
    // Switched off before opening, so that a second touch during the fade does not open the screen
    // twice. It is turned back on here only if opening fails, as the captain then stays on this
    // screen.
    setInputEnabled(false);
    if (!KVStatusScreens::open(KVStatusScreens::Screen::ShipStatus, getRegionMap(), kCraftPushFade, true)) {
        showNotice(KVStatusScreens::kShipStatusMissing);
        setInputEnabled(true);
    }
}

void KVZoneStarportNewCraft::openCraftCrews(sg::SGObject*)
{
    // Reached from the pilot bar of the docked craft. Input follows the same pattern as in
    // openShipStatus: off before opening, and on again only after a failure, together with the
    // notice.
    setInputEnabled(false);
    if (!KVStatusScreens::open(KVStatusScreens::Screen::SmallCraftStatus, getRegionMap(), kCraftPushFade, true)) {
        showNotice(KVStatusScreens::kCraftStatusMissing);
        setInputEnabled(true);
    }
}
