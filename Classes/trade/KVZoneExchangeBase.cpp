/*
 * Builds and runs what the buying and selling screens of an exchange share: frame, tabs, table,
 * sorting, filters, detail area and the way a trade is saved. initExchange sets the tier and the
 * permit in force, then lays out the frame, whose measurements the table and the detail area
 * depend on. The tier steers much of the rest: 0 is a zone's legal exchange, opened and closed
 * through the zone delegate, while a higher one is a black market laid over a contact's screen,
 * which hears of its closing through a callback. Trades run under a savepoint and are committed
 * only when they succeed.
 */
#include "trade/KVZoneExchangeBase.h"

#include <algorithm>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/crew/KVERetainedMember.h"
#include "rules/KVExchangeRules.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVOnTop.h"
#include "ui/SGScrollViewHover.h"
#include "host/KVZoneDelegate.h"

namespace {

constexpr int kTradeAllianceConflict = 6;
// Lower numbers are asked for a touch first. The sort and filter buttons therefore come before the
// table and the detail area, which they sit close to.
constexpr int kTablePriority = -512;
constexpr int kControlPriority = -1024;
constexpr int kDetailZOrder = 10;

const char* titleForTier(int tier)
{
    switch (tier) {
    case 1:
        return "BLACK MARKET (Spice Trader)";
    case 2:
        return "BLACK MARKET (Free Trader)";
    case 3:
        return "BLACK MARKET (Full Trader)";
    case 4:
        return "BLACK MARKET (Principal Trader)";
    default:
        return "EXCHANGE";
    }
}

// Makes one stretchable piece of the frame. Insets of width 0 leave the stretching borders to the
// frame itself, and ownHeight keeps the picture's own height, so the height passed in is ignored.
// A missing picture gives null, which buildFrame's add skips.
sg::extension::SGScale9Sprite* framePiece(const char* frame, sg::SGRect insets, sg::SGPoint anchor,
                                          sg::SGPoint position, sg::SGSize size, bool ownHeight)
{
    sg::extension::SGScale9Sprite* sprite =
        insets.size.width > 0 ? sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets)
                              : sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        return nullptr;
    }
    if (ownHeight) {
        size.height = sprite->getContentSize().height;
    }
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setContentSize(size);
    return sprite;
}

// Reads the number a button carries as its user object. Null means the sender was no such button
// or carried no number, and the handlers then leave their mode unchanged.
sg::SGInteger* integerOf(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    return item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
}

}  // namespace

KVZoneExchangeBase::KVZoneExchangeBase() = default;

// Gives up the row list through the same setter that took hold of it.
KVZoneExchangeBase::~KVZoneExchangeBase() { setRows(nullptr); }

void KVZoneExchangeBase::setRows(sg::SGArray* list) { retainMember(rows, list); }

// The callback is kept for close(), which sends it the close event on a black market. replaceWith
// hands both values on, so the contact still hears of it after a change of tabs.
void KVZoneExchangeBase::setContactScreen(sg::SGNode* screen, ContactEvent event)
{
    contactScreen = screen;
    contactEvent = std::move(event);
}

// The order matters. The delegate, the map and the tier must be set before the permit is worked
// out, and buildFrame must run before the table is made, because it sets the table's size and
// position. Without a map nothing is built and the result is false.
bool KVZoneExchangeBase::initExchange(KVZoneDelegate* delegate, KVRegionMap* map, int tier, bool sell)
{
    if (!KVLayer::init() || map == nullptr) {
        return false;
    }
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    zoneDelegate = delegate;
    sellScreen = sell;
    KVTurnProcessor* turns = map->getTurnProcessor();
    borrowFrom(map, turns != nullptr ? turns->host().turnDataDb() : nullptr);
    blackMarketTier = tier;
    workOutPermitRank();
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    // The table is loaded further down, so it needs a list and a count that agree; both start
    // empty.
    setRows(sg::SGArray::create());
    rowCount = 0;
    buildFrame();
    tableWidth = static_cast<int>(tableSize.x);
    rowHeight = kRowHeight;
    tableView = createTableView(this, sg::SGSize(tableSize.x, tableSize.y), this);
    tableView->setPosition(tablePosition);
    tableView->setTouchPriority(kTablePriority);
    addChild(tableView);
    tableView->reloadData();
    // The container's height before any scrolling, kept as the reference for scrolling with the
    // wheel.
    tableTopOffset = static_cast<int>(tableView->getContainer()->getPosition().y);
    if (blackMarketTier != 0) {
        addContactExtras();
    }
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// On the black market the tier itself is the permit rank. At a legal exchange the captain's own
// permit with the zone's faction counts, unless a Trade Alliance partner's permit raises it;
// allianceFactionId then names that partner and is otherwise -1.
void KVZoneExchangeBase::workOutPermitRank()
{
    allianceFactionId = -1;
    if (blackMarketTier != 0) {
        permitRank = blackMarketTier;
        return;
    }
    KVECharacterRankModel* own = zoneDelegate != nullptr ? zoneDelegate->getFactionRank() : nullptr;
    permitRank = own != nullptr ? own->getPermit() : 0;
    const int faction = own != nullptr ? own->getFactionId() : 0;
    CCGGameDb* db = getGameDb();
    KVRegionMap* map = getRegionMap();
    if (db == nullptr || map == nullptr || faction == 0) {
        return;
    }
    sg::SGArray* alliances = gamedb::readGameConflicts(*db, faction, kTradeAllianceConflict);
    std::vector<int> partnerPermits;
    std::vector<int> partners;
    for (unsigned i = 0; alliances != nullptr && i < alliances->count(); ++i) {
        auto* conflict = dynamic_cast<KVEGameConflictModel*>(alliances->objectAtIndex(i));
        if (conflict == nullptr) {
            continue;
        }
        // The faction may be stored on either side of the conflict, so the partner is whichever
        // side is not ours. A conflict that does not name our faction gives 0.
        const int partner = conflict->getFactionId() == faction    ? conflict->getFactionId2()
                            : conflict->getFactionId2() == faction ? conflict->getFactionId()
                                                                   : 0;
        KVECharacterRankModel* rank = partner != 0 ? map->getCharacterRank(partner) : nullptr;
        // Both lists grow together, even for a partner without a rank, who counts as permit 0. The
        // index in raisedBy is used on the second list and would point at the wrong faction if one
        // were skipped.
        partnerPermits.push_back(rank != nullptr ? rank->getPermit() : 0);
        partners.push_back(rank != nullptr ? rank->getFactionId() : partner);
    }
    const exchange::PermitInForce inForce = exchange::permitWithAlliances(permitRank, partnerPermits);
    permitRank = inForce.rank;
    if (inForce.raisedBy >= 0) {
        allianceFactionId = partners[static_cast<size_t>(inForce.raisedBy)];
    }
    for (int i = 0; i < inForce.notices; ++i) {
        showNotice("Permit boosted by Trade Alliance conflict");
    }
}

void KVZoneExchangeBase::buildFrame()
{
    const int scrW = layerWidth;
    const int scrH = layerHeight;
    // The frame leaves a margin but never shrinks below a minimum, which is larger for selling. On
    // a screen 1024 wide, buying gets 884 and selling 900.
    const int w = std::max(scrW - 140, sellScreen ? 900 : 860);
    const int h = std::max(scrH - 150, 560);
    // Of the width less 40, the table takes 70 percent and the detail area 30. A frame 1140 wide
    // gives 770 and 330.
    const int tw = static_cast<int>(static_cast<float>(w - 40) * 0.7f);
    const int dw = static_cast<int>(static_cast<float>(w - 40) * 0.3f);
    frameSize = sg::SGPoint(w, h);
    frameLayer = sg::SGLayer::create();
    const auto add = [this](sg::SGNode* node, int z) {
        if (node != nullptr) {
            frameLayer->addChild(node, z);
        }
    };
    add(framePiece("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(0, 0), sg::SGPoint(5, 0),
                   sg::SGSize(w, h - 74), false),
        0);
    add(framePiece("ui_table4_top.png", sg::SGRect(193, 30, 5, 10), sg::SGPoint(0, 0), sg::SGPoint(3, h - 74),
                   sg::SGSize(w + 6, 0), true),
        0);
    sg::SGLabelBMFont* title =
        createLabel(titleForTier(blackMarketTier), 0, kTitleTag, "fonts/font_kv2_table4_title.fnt");
    float titleWidth = 0;
    if (title != nullptr) {
        title->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        title->setPosition(sg::SGPoint(225, h - 28));
        titleWidth = title->getContentSize().width;
        add(title, 5);
    }
    // The box grows with the title, 100 wider than its text but at least 273, which is also its
    // width when the title could not be made.
    add(framePiece("ui_table4_titlebox.png", sg::SGRect(100, 30, 50, 10), sg::SGPoint(0.5f, 0),
                   sg::SGPoint(225, h - 64), sg::SGSize(std::max(titleWidth + 100, 273.0f), 0), true),
        0);
    add(framePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(0, 0), sg::SGPoint(tw + 34, 76),
                   sg::SGSize(dw, h - 166), false),
        0);
    add(framePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(0, 0), sg::SGPoint(24, 76),
                   sg::SGSize(tw, h - 166), false),
        0);
    add(framePiece("ui_table5_inner.png", sg::SGRect(), sg::SGPoint(0, 0), sg::SGPoint(30, 82),
                   sg::SGSize(tw - 12, h - 178), false),
        0);
    tableSize = sg::SGPoint(tw - 18, h - 234);
    // The table is added to the screen and not to the frame layer, so its position includes the
    // margins around the frame. On a screen of 1280 by 720 the frame is 1140 by 570 and the table
    // starts at 103, 171.
    tablePosition = sg::SGPoint((scrW - w) / 2 + 33, (scrH - h) / 2 + 96);
    detailSize = sg::SGPoint(dw - 48, h - 144);
    detailPosition = sg::SGPoint(tw + 48, (scrH - h) / 2 + 12);
    add(framePiece("ui_exchange_tabholder.png", sg::SGRect(100, 25, 50, 10), sg::SGPoint(0.5f, 0.5f),
                   sg::SGPoint(w / 2, 54), sg::SGSize(604, 0), true),
        5);

    buyTab = createButtonWithHover("btn_buycargo", this, menu_selector(KVZoneExchangeBase::onMarketTab), this,
                                   "Purchase Cargo",
                                   "Browse the Exchange to purchase cargo for sale on this world", "");
    demandTab = createButtonWithHover(
        "btn_demand", this, menu_selector(KVZoneExchangeBase::onMarketTab), this, "Market Demand",
        "Review the offered prices and levels of demand for resources this Exchange would purchase", "");
    sellTab = createButtonWithHover("btn_sellcargo", this, menu_selector(KVZoneExchangeBase::onSellTab), this,
                                    "Sell Cargo", "Offer to sell your cargo on the Exchange", "");
    // The purchase and demand tabs share one handler, so the number each carries is what tells
    // them apart: 1 for buying, 0 for demand.
    buyTab->setUserObject(sg::SGInteger::create(1));
    demandTab->setUserObject(sg::SGInteger::create(0));
    if (sellScreen) {
        sellTab->setNormalImage(sg::SGSprite::createWithSpriteFrameName("btn_sellcargo_highlight.png"));
    }
    sg::SGMenu* tabs = sg::SGMenu::create(buyTab, demandTab, sellTab, nullptr);
    tabs->alignItemsHorizontallyWithPadding(0);
    tabs->setTouchPriority(kTablePriority);
    tabs->setPosition(sg::SGPoint(w / 2, 54));
    add(tabs, 5);

    sg::SGMenuItemSprite* closeButton =
        createButton("btn_closemodal", this, menu_selector(KVZoneExchangeBase::onCloseButton));
    sg::SGMenu* closeMenu = sg::SGMenu::create(closeButton, nullptr);
    closeMenu->setTouchPriority(kTablePriority);
    // Placed from the detail area's size and position, so those must be worked out before the
    // button.
    closeMenu->setPosition(sg::SGPoint(w - 24, detailSize.y + detailPosition.y + 20));
    add(closeMenu, 5);
    // The frame sits 14 above the exact centre. Pieces added to the layer move with it, but the
    // table and its headers do not, since they are children of the screen.
    frameLayer->setPosition(sg::SGPoint((scrW - w) / 2, (scrH - h) / 2 + 14));
    addChild(frameLayer);
}

void KVZoneExchangeBase::addContactExtras()
{
    // Laid over the contact's screen, the trading house stands over it: its
    // own panel, not the contact's beneath, takes the presses where it is
    // drawn, and Escape or Back closes it alone.
    kvtop::stand(this, {kvtop::Kind::Screen});
    // A dark, partly transparent sheet as large as the screen hides the contact's screen beneath.
    // It is a menu item without a handler, and its z of -1 keeps it behind the frame and the
    // table.
    sg::extension::SGScale9Sprite* dim = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png");
    if (dim != nullptr) {
        dim->setContentSize(sg::SGSize(layerWidth, layerHeight));
        dim->setOpacity(212);
        auto* item = sg::SGMenuItemSprite::create(dim, nullptr, nullptr, this, nullptr);
        sg::SGMenu* backdrop = sg::SGMenu::create(item, nullptr);
        backdrop->setPosition(sg::SGPoint(layerWidth / 2, layerHeight / 2));
        addChild(backdrop, -1);
    }
    KVRegionMap* map = getRegionMap();
    addMainMenuTrio(true, true, map != nullptr && map->canReturnToOrbit(), menu_selector(KVZoneExchangeBase::onShipStatus), menu_selector(KVZoneExchangeBase::onCloseButton),
                    kitAction(KitAction::ReturnToOrbit), map != nullptr ? map->keyLabels() : std::map<int, std::string>{});
    // The three main buttons are raised to the priority of the sort and filter controls, ahead of
    // the table's.
    if (auto* trio = dynamic_cast<sg::SGMenu*>(getChildByTag(kTrioMenuTag))) {
        trio->setTouchPriority(-1024);
    }
    refreshCreditTray();
}

// Shows the money and the cargo against the hold's capacity. Without the game data or the save the
// tray keeps what it showed before.
void KVZoneExchangeBase::refreshCreditTray()
{
    KV2GameDataModel* data = getGameData();
    CCGGameDb* db = getGameDb();
    if (data == nullptr || db == nullptr) {
        return;
    }
    updateCreditTray(this, layerWidth, data->getMoney(), gamedb::sumShipCargoCount(*db, shipId()), holdCapacity());
}

// The zone's effective rating is used, or 0 without a zone, and the exchange rules combine it with
// the tier.
int KVZoneExchangeBase::tradeLawLevel()
{
    return exchange::tradeLawLevel(blackMarketTier,
                                   zoneDelegate != nullptr ? zoneDelegate->effectiveTradeLawRating() : 0);
}

KVMapShipSprite* KVZoneExchangeBase::shipFigure()
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr ? map->getShipFigure() : nullptr;
}

// Gives -1 when there is no ship, which the cargo queries then receive as the id.
int KVZoneExchangeBase::shipId()
{
    KVMapShipSprite* figure = shipFigure();
    return figure != nullptr && figure->getGameShip() != nullptr ? figure->getGameShip()->getId() : -1;
}

int KVZoneExchangeBase::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : KV2GameDataModel::kFirstTurn;
}

int KVZoneExchangeBase::holdCapacity()
{
    KVMapShipSprite* figure = shipFigure();
    return figure != nullptr && figure->getShipSummary() != nullptr ? figure->getShipSummary()->getHoldsCargo() : 0;
}

// Never negative: with a capacity of 50 and 60 units aboard the result is 0, so callers can use it
// directly as the most that may be loaded.
int KVZoneExchangeBase::freeHold()
{
    CCGGameDb* db = getGameDb();
    const int used = db != nullptr ? gamedb::sumShipCargoCount(*db, shipId()) : 0;
    return std::max(0, holdCapacity() - used);
}

// Records the trade and commits the save only if it was kept. False means the rows were undone and
// the player has been told, so the caller should not show the trade as done.
bool KVZoneExchangeBase::runTrade(const char* name, const std::function<void()>& op)
{
    if (!recordChoice(name, op)) {
        return false;
    }
    commitSave();
    return true;
}

// Runs the operation under a savepoint without committing, for changes that are to be saved later.
// The operation returns nothing, so throwing a standard exception is its only way to report
// failure and have its rows undone. State it has changed in memory is not restored by the
// savepoint.
bool KVZoneExchangeBase::recordChoice(const char* name, const std::function<void()>& op)
{
    CCGGameDb* db = getGameDb();
    try {
        gamedb::runUnderSavepoint(*db->getDb(), name, op);
    } catch (const std::exception& error) {
        sg::SGLog("The exchange's %s failed and was undone: %s", name, error.what());
        tellRefusal("The trade could not be recorded and was called off.", error);
        playSoundEffect(kRefusalSound, false);
        return false;
    }
    return true;
}

void KVZoneExchangeBase::commitSave()
{
    if (KVRegionMap* map = getRegionMap()) {
        map->commitSaveTransaction();
    }
}

// ---- Table plumbing ----

sg::SGSize KVZoneExchangeBase::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(tableWidth, rowHeight);
}

unsigned int KVZoneExchangeBase::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    // The count is returned as unsigned, so a negative one is brought to 0 first; otherwise it
    // would turn into a huge number of rows.
    return static_cast<unsigned int>(std::max(0, rowCount));
}

void KVZoneExchangeBase::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (cell != nullptr) {
        selectRow(static_cast<int>(cell->getIdx()));
    }
}

// A touch on the selected row clears the selection, and a touch on another row selects it and
// fills the detail area. An index outside the table is ignored.
void KVZoneExchangeBase::selectRow(int index)
{
    if (index < 0 || index >= rowCount) {
        return;
    }
    if (index == selectedRow) {
        selectedRow = -1;
        playSoundEffect(kClickSound, false);
        clearSelection();
    } else {
        playSoundEffect(kRowSound, false);
        selectedRow = index;
        fillDetail(index);
    }
    // Draws the rows again for the new selection without moving the list under the player's
    // finger.
    reloadTableKeepingPlace();
}

void KVZoneExchangeBase::reloadTableKeepingPlace()
{
    // Reloading can move the list, so its place is saved first and put back last. The top offset
    // must be read between the two, while the list stands where the reload put it and not where
    // the player had scrolled.
    const sg::SGPoint offset = tableView->getContentOffset();
    tableView->reloadData();
    tableTopOffset = static_cast<int>(tableView->getContainer()->getPosition().y);
    tableView->setContentOffset(offset, false);
}

// Lays out the header line, column stripes, sort buttons, filter menu and the text for an empty
// table. It relies on the table's size and position from buildFrame and leaves the column centres
// behind for the rows to use.
void KVZoneExchangeBase::buildTablePanel()
{
    if (sg::extension::SGScale9Sprite* header = createTableHeader(tableWidth, rowHeight)) {
        header->setPosition(sg::SGPoint(tablePosition.x, tablePosition.y + tableSize.y));
        addChild(header);
    }
    const float headerX = tablePosition.x;
    const float headerY = tablePosition.y + tableSize.y + 23;
    sg::SGSprite* resource = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_resource.png");
    sg::SGSprite* price = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_price.png");
    sg::SGSprite* legal = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_legal.png");
    sg::SGSprite* global = sg::SGSprite::createWithSpriteFrameName(globalHeaderFrame());
    const auto width = [](sg::SGSprite* s) { return s != nullptr ? s->getContentSize().width : 0.0f; };
    // What is left of the table's width after 82 and the four header pictures goes to the name
    // column, up to 200, and the rest is split into three gaps. A spare 320 gives a column of 200
    // and gaps of 40; a spare 150 gives 150 and no gaps.
    const int spare = static_cast<int>(static_cast<int>(tableSize.x) - 82 -
                                       (width(resource) + width(price) + width(legal) + width(global)));
    nameColumnWidth = std::clamp(spare, 0, 200);
    const int gap = spare > 200 ? (spare - 200) / 3 : 0;
    const float priceX = headerX + 82 + nameColumnWidth + gap;
    const float globalX = headerX + 82 + nameColumnWidth + 2 * gap + width(price);
    const float legalX = headerX + 82 + nameColumnWidth + 3 * gap + width(price) + width(global) - 10;
    const auto place = [this, headerY](sg::SGSprite* s, float x) {
        if (s != nullptr) {
            s->setAnchorPoint(sg::SGPoint(0, 0.5f));
            s->setPosition(sg::SGPoint(x, headerY));
            addChild(s, 6);
        }
    };
    place(resource, headerX + 70);
    place(price, priceX);
    place(global, globalX);
    place(legal, legalX);
    // These centres are measured from the table's left edge and not the screen's, since the cells
    // lie inside the table.
    priceColumnX = static_cast<int>(priceX + width(price) / 2 - tablePosition.x);
    globalColumnX = static_cast<int>(globalX + width(global) / 2 - tablePosition.x);
    legalColumnX = static_cast<int>(legalX + width(legal) / 2 - tablePosition.x);
    const auto stripe = [this](float x) {
        if (auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table5_column.png")) {
            s->setContentSize(sg::SGSize(s->getContentSize().width, tableSize.y + 47));
            s->setAnchorPoint(sg::SGPoint(0, 0));
            s->setPosition(sg::SGPoint(x, tablePosition.y + 1));
            addChild(s, 5);
        }
    };
    stripe(tablePosition.x + 1);
    // The inner stripes stand half a gap to the left of their column's header.
    stripe(tablePosition.x + priceColumnX - width(price) / 2 - gap / 2);
    stripe(tablePosition.x + legalColumnX - width(legal) / 2 - gap / 2);
    stripe(tablePosition.x + globalColumnX - width(global) / 2 - gap / 2);
    stripe(tablePosition.x + tableSize.x - 2);

    const auto sortButton = [this](const char* base, int value, sg::SGPoint at) {
        sg::SGMenuItemSprite* button =
            createImageButton(base, this, menu_selector(KVZoneExchangeBase::onSortButton), -1, false);
        if (button == nullptr) {
            return button;
        }
        // The number is the first mode of the button's column. Each column owns a pair of modes, 1
        // and 2, 3 and 4, or 5 and 6, for its two directions.
        button->setUserObject(sg::SGInteger::create(value));
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setTouchPriority(kControlPriority);
        menu->setPosition(at);
        addChild(menu, 7);
        return button;
    };
    sortNameButton = sortButton("btn_table5_sort_highlight.png", 1,
                                sg::SGPoint(headerX + 70 + width(resource) + 16, headerY));
    sortGradeButton = sortButton("btn_table5_sort_normal.png", 3, sg::SGPoint(priceX + width(price) + 16, headerY));
    // The third sort button exists only where the screen knows six modes; sortBy makes the same
    // test before it accepts column 5.
    if (lastSortMode() >= 6) {
        sortPriceButton = sortButton("btn_table5_sort_highlight.png", 5, sg::SGPoint(priceX - 20, headerY));
    }

    const bool bm = blackMarketTier > 0;
    // Starts as an empty menu so that a button that could not be made is simply left out.
    sg::SGMenu* choices = sg::SGMenu::createWithArray(sg::SGArray::create());
    const char* bases[3] = {bm ? "btn_table5_filter_all_bm_normal.png" : "btn_table5_filter_all_normal.png",
                            bm ? "btn_table5_filter_permit_bm_normal.png" : "btn_table5_filter_permit_normal.png",
                            bm ? "btn_table5_filter_illegal_bm_normal.png" : "btn_table5_filter_illegal_normal.png"};
    for (int i = 0; i < 3; ++i) {
        if (sg::SGMenuItemSprite* choice =
                createImageButton(bases[i], this, menu_selector(KVZoneExchangeBase::chooseFilter), -1, false)) {
            // The filter modes run from 1 to 3: all, permit and illegal. setFilterDot relies on 1
            // meaning that nothing is filtered out.
            choice->setUserObject(sg::SGInteger::create(i + 1));
            choices->addChild(choice);
        }
    }
    choices->alignItemsHorizontallyWithPadding(14);
    choices->setTouchPriority(kControlPriority);
    choices->setPosition(sg::SGPoint(120, 74));
    filterDropdown = CCGDropdownWidget::create(getContentSize());
    filterDropdown->setContent(choices);
    filterDropdown->setTitle("Filter by:");
    const int filterX = static_cast<int>(legalX + width(legal) + 24);
    filterDropdown->layoutPanel(260, 108);
    // The panel is 260 wide, so taking away 130 centres it under the filter button.
    filterDropdown->showAt(filterX - 130, static_cast<int>(headerY) - 138);
    filterDropdown->setVisible(false);
    addChild(filterDropdown, 110);

    filterButton =
        createImageButton("btn_table5_filter_normal.png", this, menu_selector(KVZoneExchangeBase::openFilterMenu),
                          -1, false);
    if (filterButton != nullptr) {
        if (sg::SGSprite* dot = sg::SGSprite::createWithSpriteFrameName("btn_table5_filter_on_normal.png")) {
            dot->setPosition(sg::SGPoint(16, 12));
            dot->setVisible(false);
            // The dot belongs to the button's normal picture and is found again by its tag, so
            // replacing that picture would lose it.
            filterButton->getNormalImage()->addChild(dot, 1, kFilterDotTag);
        }
        sg::SGMenu* menu = sg::SGMenu::create(filterButton, nullptr);
        menu->setTouchPriority(kControlPriority);
        menu->setPosition(sg::SGPoint(filterX, headerY));
        addChild(menu, 110);
    }
    // Made hidden, in the middle of the table, ready to be shown when there are no rows.
    emptyLabel = createLabel(emptyText(), 0, -1, "fonts/kv2_font_body_italics.fnt");
    if (emptyLabel != nullptr) {
        emptyLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        emptyLabel->setPosition(
            sg::SGPoint(tablePosition.x + tableSize.x / 2, tablePosition.y + tableSize.y / 2));
        emptyLabel->setVisible(false);
        emptyLabel->setScale(1.2f);
        addChild(emptyLabel, 8);
    }
}

void KVZoneExchangeBase::setFilterDot()
{
    if (filterButton != nullptr && filterButton->getNormalImage() != nullptr) {
        if (sg::SGNode* dot = filterButton->getNormalImage()->getChildByTag(kFilterDotTag)) {
            // The dot tells the player that some rows may be hidden, so it is off only for mode 1.
            dot->setVisible(filterMode != 1);
        }
    }
}

void KVZoneExchangeBase::openFilterMenu(sg::SGObject*)
{
    playSoundEffect(kTableSound, false);
    if (filterDropdown != nullptr) {
        filterDropdown->setVisible(true);
    }
}

void KVZoneExchangeBase::chooseFilter(sg::SGObject* sender)
{
    playSoundEffect(kTableSound, false);
    if (filterDropdown != nullptr) {
        filterDropdown->setVisible(false);
    }
    // The menu has already been closed by now, so a sender without a number just closes it and
    // keeps the filter.
    if (sg::SGInteger* value = integerOf(sender)) {
        filterMode = value->getValue();
        refreshRows();
    }
}

void KVZoneExchangeBase::onSortButton(sg::SGObject* sender)
{
    playSoundEffect(kTableSound, false);
    if (sg::SGInteger* value = integerOf(sender)) {
        sortBy(value->getValue(), true);
    }
}

// With toggle, column is a sort button's number and a second press turns the direction: column 3
// gives mode 3, then 4, then 3 again. Without toggle, column is the exact mode, from 1 to
// lastSortMode(). A value that is not accepted leaves the mode alone, but the rows are still
// refreshed.
void KVZoneExchangeBase::sortBy(int column, bool toggle)
{
    bool set = false;
    if (toggle) {
        if (column == 1 || column == 3 || (column == 5 && lastSortMode() >= 6)) {
            sortMode = sortMode == column ? column + 1 : column;
            set = true;
        }
    } else if (column >= 1 && column <= lastSortMode()) {
        sortMode = column;
        set = true;
    }
    if (set) {
        sortButtonImages();
    }
    refreshRows();
}

void KVZoneExchangeBase::sortButtonImages()
{
    const auto frame = [this](sg::SGMenuItemSprite* button, int first) {
        if (button == nullptr) {
            return;
        }
        const char* name = "btn_table5_sort_highlight.png";
        // A button is lit when the mode is one of its pair, odd showing the normal arrow and even
        // the flipped one. In mode 4 the second button is flipped and the others show the
        // highlight picture.
        if (sortMode == first || sortMode == first + 1) {
            name = sortMode % 2 == 1 ? "btn_table5_sort_normal.png" : "btn_table5_sort_flipped.png";
        }
        button->setNormalImage(sg::SGSprite::createWithSpriteFrameName(name));
        // The pressed picture is a sprite of its own, as a node can have only one parent, and is
        // drawn at about half opacity.
        sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName(name);
        if (selected != nullptr) {
            selected->setOpacity(128);
        }
        button->setSelectedImage(selected);
    };
    frame(sortNameButton, 1);
    frame(sortGradeButton, 3);
    frame(sortPriceButton, 5);
}

// ---- The detail area ----

void KVZoneExchangeBase::addNote(KVELinearLayer* stack, const std::string& text, const char* font, int style,
                                 const std::string& icon)
{
    // The text wraps at the detail area's width. A block that could not be made is left out of the
    // stack.
    if (sg::SGNode* row = createTextBlock(text.c_str(), detailSize.x, -1, font, style, icon)) {
        stack->addNode(row);
    }
}

void KVZoneExchangeBase::addVerdictLine(KVELinearLayer* stack, const std::string& caption, const std::string& text,
                                        const char* font)
{
    // Without a caption the text becomes a plain label in the given font. With one, it becomes a
    // caption and value row, and the font is not used.
    sg::SGNode* node = caption.empty()
                           ? static_cast<sg::SGNode*>(createLabel(text.c_str(), detailSize.x, -1, font))
                           : createCaptionValueRow(caption.c_str(), text.c_str(), detailSize.x, -1, 0);
    if (node != nullptr) {
        stack->addNode(node);
    }
}

// Adds an invisible picture to the stack, so that its height keeps room free for controls.
void KVZoneExchangeBase::addControlsSpacer(KVELinearLayer* stack)
{
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        stack->addNode(spacer);
    }
}

// Empties the detail area before another row is shown or the selection is cleared. The labels and
// the slider go with the content, so the pointers to them are cleared too, and the chosen quantity
// returns to 0. The scroll view itself is kept for the next use.
void KVZoneExchangeBase::resetDetailArea()
{
    if (detailBuilt && detailContent != nullptr) {
        detailContent->removeAllChildrenWithCleanup(true);
    }
    setHasScrollView(false);
    unitsLabel = nullptr;
    priceLabel = nullptr;
    slider = nullptr;
    quantity = 0;
}

void KVZoneExchangeBase::showInDetailArea(KVELinearLayer* stack)
{
    const int height = stack->getTotalHeight();
    const sg::SGSize view(detailSize.x + 50, detailSize.y - 30);
    if (detailContent == nullptr) {
        detailContent = sg::SGLayer::create();
    }
    detailContent->removeAllChildrenWithCleanup(true);
    // The stack is placed at its full height, so its top lines up with the top of the content and
    // the rows run downwards from there.
    stack->setPosition(sg::SGPoint(0, height));
    detailContent->addChild(stack);
    detailContent->setContentSize(sg::SGSize(layerWidth, height));
    // The scroll view is made once, on first use, and only given new sizes after that. Making it
    // again would lay a second one over the first.
    if (!detailBuilt) {
        createScrollView(detailContent, detailPosition, frameLayer, view, sg::SGSize(layerWidth, height));
        detailBuilt = true;
    } else {
        resetScrollView(detailContent, detailPosition, view, sg::SGSize(layerWidth, height));
    }
    // Above the frame's pieces, and ahead of everything the screen lays
    // under it for touches; its own controls ask for touches earlier still.
    if (SGScrollViewHover* view = getScrollView()) {
        view->setZOrder(kDetailZOrder);
        view->setTouchPriority(kTablePriority);
    }
}

// ---- Switching, closing and keys ----

void KVZoneExchangeBase::replaceWith(KVZoneExchangeBase* next, int hubKind)
{
    // Touches are switched back on along every way out, even when there is no new screen;
    // otherwise the game would stay deaf to them.
    sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher();
    if (next == nullptr) {
        if (touches != nullptr) {
            touches->setDispatchEvents(true);
        }
        return;
    }
    sg::SGNode* parent = getParent();
    next->setPosition(sg::SGPoint(0, 0));
    if (blackMarketTier != 0) {
        // The new screen takes over the contact's screen and callback before this one goes, so
        // closing it later still reaches the contact.
        next->setContactScreen(contactScreen, contactEvent);
        if (parent != nullptr) {
            parent->addChild(next, kContactZOrder);
        }
        if (touches != nullptr) {
            touches->setDispatchEvents(true);
        }
        // Removal comes last because it may destroy this screen, and no member may be used after
        // it.
        removeFromParentAndCleanup(true);
        return;
    }
    if (parent != nullptr) {
        parent->addChild(next, kHubZOrder);
    }
    // Kept in a local because the call below removes this screen. After that call only locals are
    // used.
    KVZoneDelegate* delegate = zoneDelegate;
    if (delegate != nullptr) {
        // The hub removes its open panel, this screen, and keeps the new one
        // as the exchange it has open, so that it can make it again.
        delegate->onServiceReplaced(next, hubKind);
    }
    if (touches != nullptr) {
        touches->setDispatchEvents(true);
    }
}

void KVZoneExchangeBase::close()
{
    playSoundEffect(kClickSound, false);
    if (blackMarketTier != 0) {
        // The callback is copied and the screen retained before the removal, which could otherwise
        // destroy both while close() is still running. The contact is told only once the screen is
        // gone from its parent, and the release at the end balances the retain.
        ContactEvent event = contactEvent;
        retain();
        removeFromParentAndCleanup(true);
        if (event) {
            event(kContactCloseEvent, -1);
        }
        release();
        return;
    }
    // At a legal exchange the screen does not remove itself but leaves that to the delegate, which
    // opened it as one of its services.
    if (zoneDelegate != nullptr) {
        zoneDelegate->onServiceClosed();
    }
}

void KVZoneExchangeBase::onCloseButton(sg::SGObject*) { close(); }

void KVZoneExchangeBase::onShipStatus(sg::SGObject*)
{
    if (KVRegionMap* map = getRegionMap()) {
        map->openShipStatus();
    }
}

// The Back key takes the same way out as the close button, so the contact or the zone is told in
// both cases.
void KVZoneExchangeBase::keyBackClicked() { close(); }

void KVZoneExchangeBase::keyReleased(int keyCode)
{
    // The wheel arrives as key codes and scrolls the table from the kept top offset. Other keys go
    // to the base layer.
    if (keyCode == kWheelUpKey || keyCode == kWheelDownKey) {
        scrollByKey(keyCode, tableView, tableTopOffset, -1);
        return;
    }
    KVLayer::keyReleased(keyCode);
}

void KVZoneExchangeBase::showNotice(std::string text)
{
    // The text is copied first, because the next line moves it away.
    noticeText = text;
    KVLayer::showNotice(std::move(text));
}
