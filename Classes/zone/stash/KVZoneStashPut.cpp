/*
 * Shows the cargo of either the ship's hold or the zone's hidden stash in a sortable, filterable
 * table, with a side area for moving one row or everything to the other place. The mode, filter
 * and sort key feed refreshTable, which reads the database again and rebuilds the listed rows; the
 * table callbacks, the detail area and the moves then work on those rows by index. A touch selects
 * a row and sets the quantity, the slider changes it, and the move runs inside a savepoint. A move
 * that goes through ends in afterMove, which commits the save, drops the selection and lists
 * again, so a row index must not be kept across a refresh.
 */
#include "zone/stash/KVZoneStashPut.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Stash.h"
#include "director/SGLog.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVCargoOrder.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "rules/KVZoneTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnHost.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVCargoTable.h"
#include "ui/KVELinearLayer.h"
#include "zone/stash/KVStashMoves.h"

namespace {

// Shared by the sort and filter menus, the quantity slider, the move button and the scrolling
// detail area, so that these controls stay on one touch level with each other.
constexpr int kStashControlPriority = -1024;
constexpr int kStashFilterDotTag = 1;
constexpr const char* kStashTitleFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kStashModalFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kStashYellowFont = "fonts/font_kv2_yellow.fnt";
constexpr const char* kStashWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kStashBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kStashItalicFont = "fonts/kv2_font_body_italics.fnt";

// Tags by which a reused cell finds its children again. Each must be unique within a cell, and
// must also differ from 9986 and 9987, which tableCellAtIndex gives to the row background and the
// highlight.
enum StashCellTag {
    kStashNameTag = 201,
    kStashUnitsTag = 203,
    kStashTopPriceTag = 204,
    kStashFirstDemandTag = 205,
    kStashAvgPriceTag = 206,
    kStashLegalTag = 300,
    kStashSecondDemandTag = 405,
    kStashIconTag = 124,
    kStashBannerTag = 125,
};

// Adds a stretched frame to the parent, anchored at its lower left corner, and returns it so that
// a caller can anchor it differently. Returns null, with nothing added, when the sprite cannot be
// made, so a caller that uses the result has to test it.
sg::extension::SGScale9Sprite* stashFrame(const char* frame, sg::SGRect insets, sg::SGNode* parent, sg::SGPoint at,
                                          sg::SGSize size, int z = 0)
{
    auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets);
    if (s == nullptr) {
        return nullptr;
    }
    s->setAnchorPoint(sg::SGPoint(0, 0));
    // A height of 0 keeps the picture's own height, so only the width is stretched. The top bar,
    // the title box and the tab holder are made this way.
    if (size.height <= 0) {
        size.height = s->getContentSize().height;
    }
    s->setContentSize(size);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

// A missing node counts as 0 wide, which lets the column arithmetic in buildScreen go on when a
// header picture could not be made.
float stashWidthOf(sg::SGNode* n) { return n != nullptr ? n->getContentSize().width : 0.0f; }

}  // namespace

// Returns an autoreleased screen, or null when building fails. A failed screen was not yet handed
// to the autorelease pool, so it is deleted directly.
KVZoneStashPut* KVZoneStashPut::create(KVZoneDelegate* zoneDelegate, KVRegionMap* host, int startMode)
{
    auto* screen = new KVZoneStashPut();
    if (screen->buildScreen(zoneDelegate, host, startMode)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

KVZoneStashPut::KVZoneStashPut() = default;

// The listed rows and the resource list are the two arrays this screen retains itself, in setRows
// and refreshTable. The labels and buttons it points to belong to the node tree and are not
// released here.
KVZoneStashPut::~KVZoneStashPut()
{
    if (rows != nullptr) {
        rows->release();
    }
    if (resources != nullptr) {
        resources->release();
    }
}

// Gives -1 when there is no delegate or the delegate has no zone. The value goes straight into the
// stash queries and into the rows that a deposit writes.
int KVZoneStashPut::zoneId()
{
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    return zone != nullptr ? zone->getId() : -1;
}

// The turn is stamped on a new stash row as its creation turn; it is 0 when there is no game data.
int KVZoneStashPut::turn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

KVMapShipSprite* KVZoneStashPut::figure() { return regionMap != nullptr ? regionMap->getShipFigure() : nullptr; }

void KVZoneStashPut::showNotice(std::string text)
{
    // The text is copied into the member first, because the call below moves it away and leaves
    // the parameter without a dependable value.
    notice = text;
    KVLayer::showNotice(std::move(text));
}

// ---- Building ----

bool KVZoneStashPut::buildScreen(KVZoneDelegate* delegate, KVRegionMap* host, int startMode)
{
    if (!KVLayer::init()) {
        return false;
    }
    zoneDelegate = delegate;
    // The table's tabs, heads, sort and filter buttons are the exchange's.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    // The host may be null. The screen is then still built, but figure() returns null, so the hold
    // lists as empty and the moves return without doing anything.
    KVTurnProcessor* turns = host != nullptr ? host->getTurnProcessor() : nullptr;
    if (host != nullptr) {
        borrowFrom(host, turns != nullptr ? turns->host().turnDataDb() : nullptr);
    }
    regionMap = host;
    stashMode = startMode;

    const int ww = static_cast<int>(getContentSize().width);
    const int wh = static_cast<int>(getContentSize().height);
    // The panel takes the window less a margin of 120 by 140, but never less than 900 by 560. A
    // window of 1280 by 720 gives 1160 by 580, and the two columns then share 1160 - 40 = 1120 as
    // 784 for the table and 336 for the details.
    const int w = ww - 120 > 900 ? ww - 120 : 900;
    const int h = wh - 140 > 560 ? wh - 140 : 560;
    const int left = static_cast<int>(static_cast<float>(w - 40) * 0.7f);
    const int right = static_cast<int>(static_cast<float>(w - 40) * 0.3f);
    panelSize = sg::SGSize(static_cast<float>(w), static_cast<float>(h));

    contentLayer = sg::SGNode::create();
    // Gives the screen an empty list before the table exists, so that the first reload below has
    // an array to work with.
    setRows(sg::SGArray::create());

    stashFrame("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), contentLayer, sg::SGPoint(5, 0),
               sg::SGSize(static_cast<float>(w), static_cast<float>(h - 74)));
    stashFrame("ui_table4_top.png", sg::SGRect(193, 30, 5, 10), contentLayer,
               sg::SGPoint(3, static_cast<float>(h - 104)), sg::SGSize(static_cast<float>(w + 6), 0));
    sg::SGLabelBMFont* title =
        createLabel(startMode == kStashMode ? "HIDDEN SURFACE CACHE" : "CURRENT CARGO HOLD", 0, -1, kStashTitleFont);
    if (title != nullptr) {
        title->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        title->setPosition(sg::SGPoint(225, static_cast<float>(h - 58)));
        contentLayer->addChild(title, 5, kTitleTag);
    }
    // The box leaves 100 units around the title text but does not shrink below 273, which keeps
    // the frame's shape for a short title.
    const float titleBox = std::max(stashWidthOf(title) + 100, 273.0f);
    if (auto* box = stashFrame("ui_table4_titlebox.png", sg::SGRect(100, 30, 50, 10), contentLayer,
                               sg::SGPoint(225, static_cast<float>(h - 94)), sg::SGSize(titleBox, 0))) {
        box->setAnchorPoint(sg::SGPoint(0.5f, 0));
    }
    stashFrame("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), contentLayer,
               sg::SGPoint(static_cast<float>(left + 34), 46),
               sg::SGSize(static_cast<float>(right), static_cast<float>(h - 196)));
    stashFrame("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), contentLayer, sg::SGPoint(24, 46),
               sg::SGSize(static_cast<float>(left), static_cast<float>(h - 196)));
    stashFrame("ui_table5_inner.png", sg::SGRect(0, 0, 0, 0), contentLayer, sg::SGPoint(30, 52),
               sg::SGSize(static_cast<float>(left - 12), static_cast<float>(h - 208)));

    // The table is added to this screen itself, not to contentLayer, so its origin includes the
    // margin that centres the panel. In the 1280 by 720 window the x is (1280 - 1160) / 2 + 33 =
    // 93 and the y is (720 - 580) / 2 + 66 = 136. The header, column rules and sort buttons are
    // placed from the same origin and have to move with it.
    tableSize = sg::SGSize(static_cast<float>(left - 18), static_cast<float>(h - 264));
    tableOrigin = sg::SGPoint(static_cast<float>((ww - w) / 2 + 33), static_cast<float>((wh - h) / 2 + 66));
    detailSize = sg::SGSize(static_cast<float>(right - 48), static_cast<float>(h - 174));
    detailOrigin = sg::SGPoint(static_cast<float>(left + 48), static_cast<float>((wh - h) / 2 - 18));

    const float tabY = tableOrigin.y + tableSize.height + 4;
    if (auto* holder = stashFrame("ui_exchange_tabholder.png", sg::SGRect(100, 25, 50, 10), contentLayer,
                                  sg::SGPoint(static_cast<float>(w / 2), tabY), sg::SGSize(432, 0), 5)) {
        holder->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    }
    claimTabButton = createButtonWithHover(
        "btn_getcargo", this, menu_selector(KVZoneStashPut::onModeTab), this, "Claim Cargo",
        "Browse the cargo you have hidden in this local stash and decide what to return to your ship's cargo hold", "");
    depositTabButton = createButtonWithHover(
        "btn_putcargo", this, menu_selector(KVZoneStashPut::onModeTab), this, "Deposit Cargo",
        "Browse your cargo hold and decide what to leave hidden in a local stash for another day", "");
    // Both tabs call onModeTab and are told apart by the mode stored in their user object. The
    // menu is built only when both buttons exist, and onModeTab depends on this, because it
    // changes the pictures of both without a null check.
    if (claimTabButton != nullptr && depositTabButton != nullptr) {
        claimTabButton->setUserObject(sg::SGInteger::create(kStashMode));
        depositTabButton->setUserObject(sg::SGInteger::create(kHoldMode));
        if (startMode == kStashMode) {
            claimTabButton->setNormalImage(sg::SGSprite::createWithSpriteFrameName("btn_getcargo_highlight.png"));
        } else {
            depositTabButton->setNormalImage(sg::SGSprite::createWithSpriteFrameName("btn_putcargo_highlight.png"));
        }
        sg::SGMenu* tabs = sg::SGMenu::create(claimTabButton, depositTabButton, nullptr);
        tabs->alignItemsHorizontallyWithPadding(0);
        tabs->setPosition(sg::SGPoint(static_cast<float>(w / 2), tabY));
        contentLayer->addChild(tabs, 5);
    }
    if (sg::SGMenuItemSprite* close = createButton("btn_closemodal", this,
                                                         menu_selector(KVZoneStashPut::onCloseButton))) {
        sg::SGMenu* menu = sg::SGMenu::create(close, nullptr);
        menu->setPosition(sg::SGPoint(static_cast<float>(w - 24), detailOrigin.y + detailSize.height + 46));
        contentLayer->addChild(menu, 5);
    }
    contentLayer->setPosition(sg::SGPoint(static_cast<float>((ww - w) / 2), static_cast<float>((wh - h) / 2 + 14)));
    addChild(contentLayer);

    // The cell size is set before the table is loaded, because cellSizeForTable answers from these
    // two fields.
    cellWidth = static_cast<int>(tableSize.width);
    cellHeight = 60;
    tableView = createTableView(this, tableSize, this);
    tableView->setPosition(tableOrigin);
    addChild(tableView);
    tableView->reloadData();
    // Records where the container stands right after a reload. keyReleased passes this to the
    // scrolling code as its limit, so each reload in this class is followed by the same reading.
    tableScrollY = static_cast<int>(tableView->getContainer()->getPosition().y);

    if (auto* header = createTableHeader(cellWidth, cellHeight)) {
        header->setPosition(sg::SGPoint(tableOrigin.x, tableOrigin.y + tableSize.height));
        addChild(header);
    }
    const float hx = tableOrigin.x;
    const float hy = tableOrigin.y + tableSize.height + 23;
    sg::SGSprite* name = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_resource.png");
    sg::SGSprite* price = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_global.png");
    sg::SGSprite* demand = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_highdemand.png");
    sg::SGSprite* legal = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_legal.png");
    const float wn = stashWidthOf(name);
    const float wp = stashWidthOf(price);
    const float wd = stashWidthOf(demand);
    const float wl = stashWidthOf(legal);
    // Shares out the width left after an 82 unit margin and the four headings. Up to 200 of it
    // goes to the name column and a third of anything beyond that becomes an extra gap before each
    // later column. With cells 766 wide and headings of 284 together, f is 400, g is 200 and e is
    // 200 / 3 = 66. On a narrow table f is 200 or less, and e is 0.
    const int f = static_cast<int>(static_cast<float>(cellWidth) - 82 - (wn + wd + wl + wp));
    const int g = f <= 200 ? f : 200;
    const int e = f > 200 ? (f - 200) / 3 : 0;
    const auto place = [this, hy](sg::SGSprite* s, float x) {
        if (s != nullptr) {
            s->setAnchorPoint(sg::SGPoint(0, 0.5f));
            s->setPosition(sg::SGPoint(x, hy));
            addChild(s, 6);
        }
    };
    // The extra gap adds up from column to column: once before the price, twice before the demand
    // and three times before the legality heading.
    const float priceX = hx + 82 + static_cast<float>(e + g);
    const float demandX = hx + 82 + static_cast<float>(2 * e + g) + wp;
    const float legalX = hx + 82 + static_cast<float>(3 * e + g) + wp + wd - 10;
    place(name, hx + 70);
    place(price, priceX);
    place(demand, demandX);
    place(legal, legalX);
    // The column centres are kept relative to the table's left edge, which is the x a cell needs
    // for its own children. They must be known before refreshTable shows the first row, since a
    // cell places its labels once and does not move them later.
    priceColumnX = static_cast<int>(priceX + wp / 2 - tableOrigin.x);
    demandColumnX = static_cast<int>(demandX + wd / 2 - tableOrigin.x);
    legalColumnX = static_cast<int>(legalX + wl / 2 - tableOrigin.x);
    const float nameRuleX = static_cast<float>(priceColumnX) - wp / 2 - static_cast<float>(e / 2);
    // Vertical rules at both edges of the table and half a gap to the left of the price, legality
    // and demand headings. They rise 47 above the rows so that they also divide the header.
    for (float x : {1.0f, nameRuleX,
                    static_cast<float>(legalColumnX) - wl / 2 - static_cast<float>(e / 2),
                    static_cast<float>(demandColumnX) - wd / 2 - static_cast<float>(e / 2), tableSize.width - 2}) {
        if (auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table5_column.png")) {
            s->setContentSize(sg::SGSize(s->getContentSize().width, tableSize.height + 47));
            s->setAnchorPoint(sg::SGPoint(0, 0));
            s->setPosition(sg::SGPoint(tableOrigin.x + x, tableOrigin.y + 1));
            addChild(s, 5);
        }
    }
    // Makes a sort button that carries its column key, 1 for the name and 3 for the price, for
    // onSortButton to read. A button that could not be made comes back as null, which setSortArt
    // accepts.
    const auto sortButton = [this](const char* base, int key, sg::SGPoint at) {
        sg::SGMenuItemSprite* b = createImageButton(base, this, menu_selector(KVZoneStashPut::onSortButton), -1, false);
        if (b != nullptr) {
            b->setUserObject(sg::SGInteger::create(key));
            sg::SGMenu* menu = sg::SGMenu::create(b, nullptr);
            menu->setTouchPriority(kStashControlPriority);
            menu->setPosition(at);
            addChild(menu, 7);
        }
        return b;
    };
    // The "highlight" picture marks the column that is not sorting, here the name. The price
    // button starts with its normal picture, in agreement with the sort key of 3 that refreshTable
    // falls back to.
    nameSortButton = sortButton("btn_table5_sort_highlight.png", 1, sg::SGPoint(hx + 70 + wn + 16, hy));
    priceSortButton = sortButton("btn_table5_sort_normal.png", 3, sg::SGPoint(priceX + wp + 16, hy));

    sg::SGMenu* choices = sg::SGMenu::createWithArray(sg::SGArray::create());
    const char* bases[3] = {"btn_table5_filter_all_normal.png", "btn_table5_filter_permit_normal.png",
                            "btn_table5_filter_illegal_normal.png"};
    // Each choice carries its filter number: 1 for all, 2 for permit goods, 3 for illegal goods.
    // The order of the pictures above therefore decides what a button filters.
    for (int i = 0; i < 3; ++i) {
        if (sg::SGMenuItemSprite* choice =
                createImageButton(bases[i], this, menu_selector(KVZoneStashPut::onFilterPicked), -1, false)) {
            choice->setUserObject(sg::SGInteger::create(i + 1));
            choices->addChild(choice);
        }
    }
    choices->alignItemsHorizontallyWithPadding(14);
    choices->setTouchPriority(kStashControlPriority);
    choices->setPosition(sg::SGPoint(120, 74));
    filterDropdown = CCGDropdownWidget::create(getContentSize());
    filterDropdown->setContent(choices);
    filterDropdown->setTitle("Filter by:");
    const int filterX = static_cast<int>(legalX + wl + 24);
    filterDropdown->layoutPanel(260, 108);
    filterDropdown->showAt(filterX - 130, static_cast<int>(hy) - 138);
    // The list is built once and only shown or hidden afterwards. It opens through openFilterList
    // and closes again when a choice is picked.
    filterDropdown->setVisible(false);
    addChild(filterDropdown, 110);
    filterButton =
        createImageButton("btn_table5_filter_normal.png", this, menu_selector(KVZoneStashPut::openFilterList), -1,
                          false);
    if (filterButton != nullptr) {
        // The dot is a child of the button's normal picture, and refreshTable looks for it there
        // by tag. Giving the button a new normal picture would lose the dot.
        if (sg::SGSprite* dot = sg::SGSprite::createWithSpriteFrameName("btn_table5_filter_on_normal.png")) {
            dot->setPosition(sg::SGPoint(16, 12));
            dot->setVisible(false);
            filterButton->getNormalImage()->addChild(dot, 1, kStashFilterDotTag);
        }
        sg::SGMenu* menu = sg::SGMenu::create(filterButton, nullptr);
        menu->alignItemsHorizontally();
        menu->setTouchPriority(kStashControlPriority);
        menu->setPosition(sg::SGPoint(static_cast<float>(filterX), hy));
        addChild(menu, 110);
    }
    emptyLabel = createLabel(" ", 0, -1, kStashItalicFont);
    emptyLabel->setScale(1.2f);
    cargotable::placeEmptyLabel(emptyLabel, tableOrigin, tableSize);
    emptyLabel->setVisible(false);
    addChild(emptyLabel);

    // The filter has to be set before the first listing, which reads it both for the rows and for
    // the dot on the filter button.
    filterKind = 1;
    refreshTable();
    return true;
}

// Replaces the listed rows and takes a reference of its own. The new list is retained before the
// old one is released, so passing the list already held does not free it. Null is allowed and
// leaves the screen without a list.
void KVZoneStashPut::setRows(sg::SGArray* list)
{
    if (list != nullptr) {
        list->retain();
    }
    if (rows != nullptr) {
        rows->release();
    }
    rows = list;
}

// ---- Listing ----

void KVZoneStashPut::refreshTable()
{
    // Listing again also resets the side area to the move-all offer. This clears the quantity and
    // the labels that belonged to a row of the old list.
    showMoveAllPanel();
    // A key of -1 means that no order has been chosen yet; 3 sorts by price.
    if (sortKey == -1) {
        sortKey = 3;
    }
    if (filterButton != nullptr) {
        if (sg::SGNode* dot = filterButton->getNormalImage()->getChildByTag(kStashFilterDotTag)) {
            dot->setVisible(filterKind != 1);
        }
    }
    CCGGameDb* db = getGameDb();
    // The resource list is read afresh with every listing. The new array is retained before the
    // old one goes, and without a database the member becomes null, which resourceRow treats as an
    // empty list.
    sg::SGArray* read = db != nullptr ? gamedb::readResourcesByResources(*db, -1) : nullptr;
    if (read != nullptr) {
        read->retain();
    }
    if (resources != nullptr) {
        resources->release();
    }
    resources = read;

    sg::SGArray* cargo = nullptr;
    // The hold can be read only through a figure with a game ship; without one the list stays
    // empty. Every mode other than the hold mode reads the stash of the current zone.
    if (db != nullptr && stashMode == kHoldMode) {
        KVMapShipSprite* ship = figure();
        cargo = ship != nullptr && ship->getGameShip() != nullptr
                    ? gamedb::readShipCargos(*db, ship->getGameShip()->getId())
                    : nullptr;
    } else if (db != nullptr) {
        cargo = gamedb::readStashCargos(*db, zoneId());
    }
    // Hidden rows are listed as rows of a hold.
    sg::SGArray* held = sg::SGArray::create();
    // Copying stash rows into hold rows lets the filter, the sort, the cells and the detail area
    // handle a single type. The copy keeps the stash row's id, because claim uses that id to
    // delete or update the row it came from. Its ship id is -1, since the goods are not aboard a
    // ship.
    for (unsigned i = 0; cargo != nullptr && i < cargo->count(); ++i) {
        KVEShipCargoModel* row = nullptr;
        if (auto* hidden = dynamic_cast<KVEStashCargoModel*>(cargo->objectAtIndex(i))) {
            row = KVEShipCargoModel::create();
            row->setId(hidden->getId());
            row->setCargoTypeId(hidden->getCargoTypeId());
            row->setCargoFactionId(hidden->getCargoFactionId());
            row->setCargoCount(hidden->getCargoCount());
            row->setCargoCost(hidden->getCargoCost());
            row->setLegal(hidden->getLegal());
            row->setPermit(hidden->getPermit());
            row->setGameShipId(-1);
        } else {
            row = dynamic_cast<KVEShipCargoModel*>(cargo->objectAtIndex(i));
        }
        if (row != nullptr) {
            held->addObject(row);
        }
    }
    // Counted before filtering, so that the empty message can tell the two cases apart. If 5 rows
    // were read and none passes the filter, the message names the filter; if none was read, it
    // says that the hold or the stash is empty.
    const int readCount = static_cast<int>(held->count());
    std::vector<KVEShipCargoModel*> listed =
        listedCargoRows(held, filterKind, [this](int resourceId) { return resourceRow(resourceId); });
    sortCargoRows(listed, sortKey);
    // The rows and their number are replaced together before the reload, because the table asks
    // for the count and then fetches the rows by index.
    setRows(cargoRowArray(listed));
    rowCount = static_cast<int>(listed.size());
    tableView->reloadData();
    tableScrollY = static_cast<int>(tableView->getContainer()->getPosition().y);
    if (rowCount > 0) {
        emptyLabel->setVisible(false);
    } else {
        emptyLabel->setString(readCount > 0 ? "There are no resources under this filter setting."
                              : stashMode == kHoldMode ? "Captain, the cargo hold is empty."
                                                       : "Captain, there is nothing hidden here.");
        emptyLabel->setVisible(true);
    }
}

// Searches the retained list from the start and returns null for an unknown id. The pointer is
// borrowed from that list, so it must not be kept past the next refreshTable, which may release
// it.
KVEResourcesByResourceModel* KVZoneStashPut::resourceRow(int resourceId) const
{
    for (unsigned i = 0; resources != nullptr && i < resources->count(); ++i) {
        auto* each = dynamic_cast<KVEResourcesByResourceModel*>(resources->objectAtIndex(i));
        if (each != nullptr && each->getId() == resourceId) {
            return each;
        }
    }
    return nullptr;
}

// ---- Table ----

sg::SGSize KVZoneStashPut::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(cellWidth), static_cast<float>(cellHeight));
}

unsigned int KVZoneStashPut::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned int>(rowCount);
}

sg::extension::SGTableViewCell* KVZoneStashPut::tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx)
{
    // The cast needs no check because this method is what fills the table, and the cells it
    // creates are of this one class.
    auto* cell = static_cast<KVZoneStashPutCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVZoneStashPutCell::create();
    }
    // An index past the list, or an entry of another type, gives back the cell without updating
    // it, so the table still gets the cell it asked for.
    auto* row = rows != nullptr && idx < rows->count() ? dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(idx))
                                                         : nullptr;
    if (row == nullptr) {
        return cell;
    }
    const int id = row->getCargoTypeId();
    const int price = resourceBasePrice(id);
    // The highest price is taken as 1.8 times the base price and cut to a whole number: a base of
    // 33 gives 59.4, shown as 59.
    const int top = static_cast<int>(static_cast<float>(price) * 1.8f);
    const bool damaged = stashmoves::isDamaged(row);
    // The order of the tests matters. A negative type gets a placeholder, then a legality below 5
    // wins over a permit, so a row with legality 3 and permit rank 2 shows the illegal mark. The
    // permit mark appears only from legality 5 upwards.
    const char* legality = id < 0                ? "btn_waypoint_normal.png"
                           : row->getLegal() < 5 ? "icon_exchange_illegal.png"
                           : row->getPermit() > 0 ? "icon_exchange_permitrestricted.png"
                                                  : "icon_exchange_legal.png";
    const std::string bannerFrame = factionBannerImage(row->getCargoFactionId());
    // A reused cell keeps its children: they are made once, for the first
    // row the cell shows, and given each later row's texts and pictures.
    if (cell->getChildByTag(kStashNameTag) == nullptr) {
        if (auto* back = createSplitRowBackground(cellWidth, cellHeight)) {
            cell->addChild(back, 0, 9986);
        }
        if (auto* lit = createSplitRowHighlight(cellWidth, cellHeight, false)) {
            cell->addChild(lit, 1, 9987);
        }
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(resourceIcon(id))) {
            icon->setAnchorPoint(sg::SGPoint(0, 0.5f));
            icon->setPosition(sg::SGPoint(2, static_cast<float>(cellHeight / 2)));
            cell->addChild(icon, 2, kStashIconTag);
        }
        if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(bannerFrame.c_str())) {
            banner->setScale(0.23f);
            banner->setAnchorPoint(sg::SGPoint(0, 0.5f));
            banner->setPosition(sg::SGPoint(static_cast<float>(cellWidth - 28), static_cast<float>(cellHeight / 2)));
            cell->addChild(banner, 2, kStashBannerTag);
        }
        // Labels start out empty and are stored under their tag. The text step below fills them
        // for new and reused cells alike, so a new column needs both a label here and a text
        // there.
        const auto label = [this, cell](const char* font, sg::SGPoint at, sg::SGPoint anchor, int tag) {
            if (sg::SGLabelBMFont* l = createLabel("", 0, -1, font)) {
                l->setAnchorPoint(anchor);
                l->setPosition(at);
                cell->addChild(l, 3, tag);
            }
        };
        label(kStashModalFont, sg::SGPoint(62, 26), sg::SGPoint(0, 0), kStashNameTag);
        label(kStashYellowFont, sg::SGPoint(72, 9), sg::SGPoint(0, 0), kStashUnitsTag);
        label(kStashWhiteFont, sg::SGPoint(static_cast<float>(priceColumnX), 36), sg::SGPoint(0.5f, 0),
              kStashAvgPriceTag);
        label(kStashBlueFont, sg::SGPoint(static_cast<float>(priceColumnX), 6), sg::SGPoint(0.5f, 0), kStashTopPriceTag);
        label(kStashBlueFont, sg::SGPoint(static_cast<float>(demandColumnX), 36), sg::SGPoint(0.5f, 0),
              kStashFirstDemandTag);
        label(kStashBlueFont, sg::SGPoint(static_cast<float>(demandColumnX), 6), sg::SGPoint(0.5f, 0),
              kStashSecondDemandTag);
        if (sg::SGSprite* mark = sg::SGSprite::createWithSpriteFrameName(legality)) {
            mark->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            mark->setPosition(sg::SGPoint(static_cast<float>(legalColumnX - 9), static_cast<float>(cellHeight / 2)));
            cell->addChild(mark, 3, kStashLegalTag);
        }
    }
    // The highlight exists in every filled cell and is only switched on or off. It is worked out
    // when the cell is filled, which is why a change of selection needs a reload to show.
    if (sg::SGNode* lit = cell->getChildByTag(9987)) {
        lit->setVisible(static_cast<int>(idx) == selectedRow);
    }
    const auto text = [cell](int tag, const std::string& value) {
        if (auto* l = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
            l->setString(value.c_str());
            l->setVisible(true);
        }
    };
    text(kStashNameTag, resourceName(id));
    text(kStashUnitsTag, damaged ? std::string("damaged records") : cargotable::unitsText(row->getCargoCount(), false));
    text(kStashAvgPriceTag, std::string(formatMoney(price)) + " avg");
    text(kStashTopPriceTag, std::string(formatMoney(top)) + " max");
    // A demand type of 0 writes an empty text instead of skipping the label, since a reused cell
    // would otherwise keep the zone name of an earlier row.
    text(kStashFirstDemandTag, row->getDemandZoneType1() != 0 ? zoneTypeName(row->getDemandZoneType1()) : "");
    text(kStashSecondDemandTag, row->getDemandZoneType2() != 0 ? zoneTypeName(row->getDemandZoneType2()) : "");
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // Changes the picture of a child and returns the child, or null when the cell has none under
    // that tag. If the frame is not in the cache, the sprite keeps the picture it had.
    const auto picture = [cell, frames](int tag, const char* frameName) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(tag));
        sg::SGSpriteFrame* frame = frames->spriteFrameByName(frameName);
        if (sprite != nullptr && frame != nullptr) {
            sprite->setDisplayFrame(frame);
        }
        return sprite;
    };
    picture(kStashIconTag, resourceIcon(id));
    picture(kStashLegalTag, legality);
    // Only types above 17 show a faction banner. The visibility is set for every row, because the
    // cell may have last shown a row with the opposite answer.
    if (sg::SGSprite* banner = picture(kStashBannerTag, bannerFrame.c_str())) {
        banner->setVisible(id > 17);
    }
    return cell;
}

void KVZoneStashPut::tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    // Touching the selected row again drops the selection and brings back the move-all offer. Any
    // other row becomes the selection before its details are built, because onQuantityChanged
    // ignores the slider while nothing is selected.
    if (index == selectedRow) {
        showMoveAllPanel();
        selectedRow = -1;
        playSoundEffect(1, false);
    } else {
        selectedRow = index;
        playSoundEffect(20, false);
        showCargoDetail(index);
    }
    // The highlights follow the selection without moving the list; the
    // wheel's limit is the top of the list as the reload leaves it.
    const sg::SGPoint offset = table->getContentOffset();
    table->reloadData();
    tableScrollY = static_cast<int>(table->getContainer()->getPosition().y);
    table->setContentOffset(offset, false);
}

// ---- Tabs, filter and sort ----

void KVZoneStashPut::onModeTab(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    if (item == nullptr) {
        return;
    }
    auto* value = dynamic_cast<sg::SGInteger*>(item->getUserObject());
    // A sender without a stored mode leaves the mode as it is, and the rest of the method then
    // simply repaints and lists again.
    stashMode = value != nullptr ? value->getValue() : stashMode;
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(contentLayer->getChildByTag(kTitleTag));
    if (stashMode == kHoldMode) {
        depositTabButton->setNormalImage(sg::SGSprite::createWithSpriteFrameName("btn_putcargo_highlight.png"));
        claimTabButton->setNormalImage(sg::SGSprite::createWithSpriteFrameName("btn_getcargo_normal.png"));
        if (title != nullptr) {
            title->setString("CURRENT CARGO HOLD");
        }
    } else if (stashMode == kStashMode) {
        depositTabButton->setNormalImage(sg::SGSprite::createWithSpriteFrameName("btn_putcargo_normal.png"));
        claimTabButton->setNormalImage(sg::SGSprite::createWithSpriteFrameName("btn_getcargo_highlight.png"));
        if (title != nullptr) {
            title->setString("HIDDEN SURFACE CACHE");
        }
    }
    // The index belonged to the other list, where the same number would point to different goods,
    // so it is dropped before the new list is shown.
    selectedRow = -1;
    refreshTable();
}

void KVZoneStashPut::openFilterList(sg::SGObject*) { filterDropdown->setVisible(true); }

void KVZoneStashPut::onFilterPicked(sg::SGObject* sender)
{
    filterDropdown->setVisible(false);
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    // A sender without a stored number closes the list and changes nothing else.
    if (value != nullptr) {
        filterKind = value->getValue();
        refreshTable();
    }
}

// Gives a sort button one picture for both states, with the pressed state drawn at about half
// opacity (128 of 255). A null button is ignored, so sortTable can run even if a button could not
// be made.
void KVZoneStashPut::setSortArt(sg::SGMenuItemSprite* button, const char* frame)
{
    if (button == nullptr) {
        return;
    }
    button->setNormalImage(sg::SGSprite::createWithSpriteFrameName(frame));
    if (sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName(frame)) {
        selected->setOpacity(128);
        button->setSelectedImage(selected);
    }
}

// Sets the sort order and repaints both buttons. The stored key is 1 or 2 for the two name orders
// and 3 or 4 for the two price orders. With toggle set, key names a column (1 or 3): pressing the
// active column flips its order, and pressing the other one starts that column at its first order,
// so price order 4 followed by the name button gives 1.
void KVZoneStashPut::sortTable(int key, bool toggle)
{
    // Without toggle, key is the exact order wanted. The stored key is first set to the opposite
    // order of the same column, so that the flip below lands on the wanted one: for 4 it becomes
    // 3, key becomes the price column 3, and the flip gives 4.
    if (!toggle && key >= 1 && key <= 4) {
        sortKey = key == 1 ? 2 : key == 2 ? 1 : key == 3 ? 4 : 3;
        key = key <= 2 ? 1 : 3;
    }
    if (key == 1) {
        if (sortKey == 1) {
            setSortArt(nameSortButton, "btn_table5_sort_flipped.png");
            sortKey = 2;
        } else {
            setSortArt(nameSortButton, "btn_table5_sort_normal.png");
            sortKey = 1;
        }
        setSortArt(priceSortButton, "btn_table5_sort_highlight.png");
    } else if (key == 3) {
        if (sortKey == 3) {
            setSortArt(priceSortButton, "btn_table5_sort_flipped.png");
            sortKey = 4;
        } else {
            setSortArt(priceSortButton, "btn_table5_sort_normal.png");
            sortKey = 3;
        }
        setSortArt(nameSortButton, "btn_table5_sort_highlight.png");
    }
    // The list is read and sorted again even when key matched neither column.
    refreshTable();
}

void KVZoneStashPut::onSortButton(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value != nullptr) {
        sortTable(value->getValue(), true);
    }
}

// ---- Detail area ----

void KVZoneStashPut::clearDetail()
{
    // The side area has no content until something has first been placed in it.
    if (detailContent != nullptr) {
        detailContent->removeAllChildrenWithCleanup(true);
    }
    // Both labels go away with the children removed above, so the pointers are cleared at once;
    // onQuantityChanged tests them before writing. The quantity returns to 0, so a method that
    // shows a row has to set it after this call.
    unitsLabel = nullptr;
    valueLabel = nullptr;
    moveQuantity = 0;
}

void KVZoneStashPut::placeDetail(KVELinearLayer* layout)
{
    // The visible area is 50 wider and 30 lower than the size used to lay out the texts.
    const sg::SGSize view(detailSize.width + 50, detailSize.height - 30);
    // The detail area's place counts in the panel's layer, beside the table.
    placeStackInScrollView(detailContent, layout, detailOrigin, view, view.width, kStashControlPriority,
                           contentLayer);
}

// Fills the side area with the offer to move everything, used whenever no row is selected. When
// there is nothing to move, an empty layout is still placed, so the area simply stays blank.
void KVZoneStashPut::showMoveAllPanel()
{
    clearDetail();
    KVELinearLayer* layout = KVELinearLayer::create();
    const float w = detailSize.width;
    const auto text = [this, w, layout](const char* s, const char* font) {
        if (sg::SGLabelBMFont* l = createLabel(s, w, -1, font)) {
            layout->addNode(l);
        }
    };
    KVMapShipSprite* ship = figure();
    CCGGameDb* db = getGameDb();
    // The hold is judged by the figure's tally, not by the listed rows, so the offer does not
    // vanish because a filter hides them. The stash branch counts the zone's rows in the database
    // for the same reason.
    if (stashMode == kHoldMode && ship != nullptr && ship->getCargoTotal() != 0) {
        text("Deposit All", kStashModalFont);
        text("Unload all cargo from your hold into this hidden stash?", kStashBlueFont);
        if (sg::SGNode* bar = createMiniGameBar(static_cast<int>(w), this,
                                                menu_selector(KVZoneStashPut::stashAllCargo), -1, 2,
                                                "btn_text_stashall", "Stash All Cargo",
                                                "Transfer all cargo from ship to this stash.", "")) {
            layout->addNode(bar);
        }
    } else if (stashMode != kHoldMode && db != nullptr && gamedb::countStashCargoInZone(*db, zoneId()) >= 1) {
        text("Claim All", kStashModalFont);
        text("Load all cargo groups that we can fit into the hold?", kStashBlueFont);
        if (sg::SGNode* bar = createMiniGameBar(static_cast<int>(w), this,
                                                menu_selector(KVZoneStashPut::claimAllCargo), -1, 2,
                                                "btn_text_claimall", "Claim All Cargo",
                                                "Transfer all cargo from stash to the ship's cargo hold.", "")) {
            layout->addNode(bar);
        }
    }
    placeDetail(layout);
}

// Builds the side area for one listed row: its name and trade rules, the quantity slider, the
// worth of the chosen units and the move button. An index outside the list leaves the area
// cleared. The previous content is removed first, because that step also resets the quantity which
// this method then sets.
void KVZoneStashPut::showCargoDetail(int index)
{
    clearDetail();
    auto* row = index >= 0 && rows != nullptr && static_cast<unsigned>(index) < rows->count()
                    ? dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(static_cast<unsigned>(index)))
                    : nullptr;
    if (row == nullptr) {
        return;
    }
    const int id = row->getCargoTypeId();
    const int price = resourceBasePrice(id);
    const float w = detailSize.width;
    const bool damaged = stashmoves::isDamaged(row);
    // The quantity starts at the most that can be moved. For a deposit that is the whole row. For
    // a claim it is capped by the hold's free room, so 30 hidden units with room for 12 start at
    // 12, and a full hold starts at 0. A damaged row starts at 0 in both modes.
    int allowed = damaged ? 0 : row->getCargoCount();
    moveQuantity = allowed;
    if (stashMode != kHoldMode && !damaged) {
        const int q = std::min(row->getCargoCount(), stashmoves::freeRoom(figure()));
        allowed = q > 0 ? q : 0;
        moveQuantity = allowed;
    }
    KVELinearLayer* layout = KVELinearLayer::create();
    const auto text = [this, w, layout](const std::string& s, const char* font) {
        if (sg::SGLabelBMFont* l = createLabel(s.c_str(), w, -1, font)) {
            layout->addNode(l);
        }
    };
    const auto area = [this, w, layout](const std::string& s, int frame, const char* icon) {
        if (sg::SGNode* node = createTextBlock(s.c_str(), w, -1, kStashWhiteFont, frame, icon)) {
            layout->addNode(node);
        }
    };
    text(resourceName(id), kStashModalFont);
    layout->addNode(createCaptionValueRow("Legality:", std::to_string(row->getLegal()).c_str(), w, -1, 0));
    if (row->getPermit() > 0) {
        const std::string permit =
            std::string(traderRankTitle(row->getPermit())) + "'s (Rank " + std::to_string(row->getPermit()) + ")";
        layout->addNode(createCaptionValueRow("Permit:", permit.c_str(), w, -1, 0));
        text("If we lack the required permit, we will need to seek out a Black Market or Indie world.", kStashBlueFont);
    }
    if (row->getLegal() <= 5) {
        text("Unless we can find a world with Trade Law " + std::to_string(row->getLegal()) +
                 " or lower, we will need to seek out a Black Market.",
             kStashBlueFont);
    }
    // The zones that want the goods; the rare goods' note has its own area
    // further down.
    area(cargoDemandText(resourceRow(id), 0), 1, "icon_prop_trade.png");
    if (damaged) {
        text("The records of this cargo are damaged: it cannot be moved.", kStashBlueFont);
    }
    sg::SGNode* block = sg::SGNode::create();
    block->setContentSize(sg::SGSize(w, 96));
    if (sg::SGLabelBMFont* caption =
            createLabel(stashMode == kHoldMode ? "HIDE IN STASH" : "LOAD INTO CARGO HOLD", w - 20, -1,
                        kStashModalFont)) {
        caption->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        caption->setPosition(sg::SGPoint(w / 2, 81));
        block->addChild(caption);
    }
    // The slider's scale covers the whole row, while the amount that can be moved now is passed
    // beside it as a separate limit. A damaged row may have a negative count, which is raised to 0
    // here to keep the range valid.
    const int maximum = std::max(row->getCargoCount(), 0);
    if (sg::extension::SGControlSlider* slider =
            createSlider(moveQuantity, 0, 0, maximum, std::min(allowed, maximum), kSliderTag)) {
        slider->setPosition(sg::SGPoint(w / 2, 40));
        slider->setTouchPriority(kStashControlPriority);
        slider->addTargetWithActionForControlEvents(this, sgcontrol_selector(KVZoneStashPut::onQuantityChanged),
                                                    sg::extension::kSGControlEventValueChanged);
        block->addChild(slider, 1, kSliderTag);
    }
    unitsLabel = createLabel(cargotable::unitsText(moveQuantity, true).c_str(), 0, -1, kStashYellowFont);
    if (unitsLabel != nullptr) {
        unitsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
        unitsLabel->setPosition(sg::SGPoint(w / 2, 0));
        block->addChild(unitsLabel);
    }
    layout->addNode(block);
    // A divider between the chosen quantity and what it is worth.
    if (sg::SGSprite* divider = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        layout->addNode(divider);
    }
    if (auto* holder = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_stash_putget_holder.png",
                                                                               sg::SGRect(125, 25, 5, 10))) {
        holder->setContentSize(sg::SGSize(w + 20, holder->getContentSize().height));
        // The worth shown is the quantity times the base price, not what was paid for the goods:
        // 12 units at a base price of 50 show 600 whatever the row's cost.
        valueLabel = createLabel(formatMoney(moveQuantity * price), 0, -1, kStashYellowFont);
        if (valueLabel != nullptr) {
            valueLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
            valueLabel->setPosition(sg::SGPoint(w + 20 - 168, 34));
            holder->addChild(valueLabel);
        }
        if (sg::SGMenuItemSprite* move = createButton(stashMode == kHoldMode ? "btn_stash" : "btn_claim", this,
                                                            menu_selector(KVZoneStashPut::moveCargo))) {
            sg::SGMenu* menu = sg::SGMenu::create(move, nullptr);
            menu->setTouchPriority(kStashControlPriority);
            menu->setPosition(sg::SGPoint(w - 57, 30));
            holder->addChild(menu);
        }
        layout->addNode(holder);
    }
    area(resourceDescription(id), 2, "");
    // The note on rare goods is shown for types from 51 upwards.
    if (id >= 51) {
        area("When selling Rare Trade Goods, you will gain Rep with the local Faction and increase the Influence of "
             "Contacts in their quadrant of origin.",
             1, "icon_prop_trade.png");
    }
    placeDetail(layout);
}

void KVZoneStashPut::onQuantityChanged(sg::SGObject* sender, unsigned int)
{
    auto* slider = dynamic_cast<sg::extension::SGControlSlider*>(sender);
    // The slider counts only while a row is selected, because the worth below is worked out from
    // that row.
    if (selectedRow == -1 || slider == nullptr) {
        return;
    }
    // The slider's value is a fraction and is cut down, so 7.9 moves 7 units. The text, the worth
    // and the later move all use this same whole number.
    moveQuantity = static_cast<int>(slider->getValue());
    if (unitsLabel != nullptr) {
        unitsLabel->setString(cargotable::unitsText(moveQuantity, true).c_str());
    }
    // The row is looked up again by index, as the screen keeps no pointer to it that could outlive
    // a refresh.
    auto* row = rows != nullptr && static_cast<unsigned>(selectedRow) < rows->count()
                    ? dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(static_cast<unsigned>(selectedRow)))
                    : nullptr;
    if (valueLabel != nullptr && row != nullptr) {
        valueLabel->setString(formatMoney(moveQuantity * resourceBasePrice(row->getCargoTypeId())));
    }
}

// ---- Moves ----

void KVZoneStashPut::afterMove()
{
    // Runs after the savepoint of a move has been released. The zone header is refreshed and the
    // save committed before the list is read again, so the table shows what was saved.
    if (zoneDelegate != nullptr) {
        zoneDelegate->refreshZoneHeader();
    }
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    showMoveAllPanel();
    // The selection is dropped before the listing, so the reload draws no highlight on whatever
    // row now has the old index.
    selectedRow = -1;
    refreshTable();
}

// Moves the chosen quantity of the selected row in the direction the mode gives. A missing
// selection, row, database or figure ends it silently, while a quantity of 0 gets a notice.
// Everything up to the savepoint only reads, so these exits have nothing to undo.
void KVZoneStashPut::moveCargo(sg::SGObject*)
{
    if (selectedRow == -1 || rows == nullptr || static_cast<unsigned>(selectedRow) >= rows->count()) {
        return;
    }
    if (moveQuantity == 0) {
        showNotice("No orders were given to move cargo.");
        return;
    }
    auto* row = dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(static_cast<unsigned>(selectedRow)));
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = figure();
    if (row == nullptr || db == nullptr || ship == nullptr) {
        return;
    }
    playSoundEffect(kMoveSound, false);
    stashmoves::Result result = stashmoves::Result::Moved;
    try {
        // The insert and the removal must both happen or neither, or goods would be doubled or
        // lost. An exception from either leaves the block before release() and the writes are
        // undone. A refusal is a normal result, not an exception, and has written nothing, so
        // releasing is correct there too.
        KVESavepoint savepoint(*db->getDb(), "stash_move");
        result = stashMode == kHoldMode ? stashmoves::deposit(db, ship, row, moveQuantity, zoneId(), turn())
                                        : stashmoves::claim(db, ship, row, moveQuantity);
        savepoint.release();
    } catch (const std::exception& error) {
        sg::SGLog("A stash move failed and was undone: %s", error.what());
        tellRefusal("The cargo could not be moved.", error);
        return;
    }
    // A deposit of more than the row holds writes nothing but still closes
    // the move: the selection goes and the list is read again.
    const bool depositPastTheRow = stashMode == kHoldMode && result == stashmoves::Result::TooMany;
    // Other refusals keep the selection and the side area, so the player can choose another
    // quantity straight away.
    if (result != stashmoves::Result::Moved && !depositPastTheRow) {
        showNotice(stashmoves::refusalText(result));
        return;
    }
    afterMove();
}

void KVZoneStashPut::stashAllCargo(sg::SGObject*)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = figure();
    if (db == nullptr || ship == nullptr) {
        return;
    }
    playSoundEffect(kMoveSound, false);
    try {
        // One savepoint covers the whole loop, so a failure on the third row also takes back the
        // first two.
        KVESavepoint savepoint(*db->getDb(), "stash_all");
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(i));
            if (row != nullptr && !stashmoves::isDamaged(row)) {
                // Asking for the row's full count makes deposit carry the exact cost, with no
                // division involved. The list itself does not change during the loop; it is read
                // again only in afterMove.
                stashmoves::deposit(db, ship, row, row->getCargoCount(), zoneId(), turn());
            }
        }
        savepoint.release();
    } catch (const std::exception& error) {
        sg::SGLog("Stashing the hold failed and was undone: %s", error.what());
        tellRefusal("The cargo could not be moved.", error);
        return;
    }
    showNotice("All cargo has been moved to the hidden Stash.");
    afterMove();
}

// Loads the listed rows in order until the hold is full, splitting the row that fits only in part.
// Since the list is sorted, the current sort order decides which goods get the room first.
void KVZoneStashPut::claimAllCargo(sg::SGObject*)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = figure();
    if (db == nullptr || ship == nullptr) {
        return;
    }
    playSoundEffect(kMoveSound, false);
    bool allFitted = true;
    bool movedAny = false;
    try {
        KVESavepoint savepoint(*db->getDb(), "claim_all");
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(i));
            if (row == nullptr || stashmoves::isDamaged(row)) {
                continue;
            }
            // The room is measured again for each row, because every claim raises the figure's
            // tally. With room for 50 and rows of 30 and 40, the first loads 30, the second finds
            // room for 20 and is split, and allFitted turns false.
            const int room = stashmoves::freeRoom(ship);
            if (room <= 0) {
                allFitted = false;
                continue;
            }
            const int units = std::min(row->getCargoCount(), room);
            // Once false, this stays false: a later small row that fits whole must not hide that
            // an earlier one was split.
            allFitted = allFitted && units == row->getCargoCount();
            if (stashmoves::claim(db, ship, row, units) == stashmoves::Result::Moved) {
                movedAny = true;
            }
        }
        savepoint.release();
    } catch (const std::exception& error) {
        sg::SGLog("Claiming the stash failed and was undone: %s", error.what());
        tellRefusal("The cargo could not be moved.", error);
        return;
    }
    // With nothing moved there is nothing to commit or list again, so this returns before
    // afterMove.
    if (!movedAny) {
        showNotice("No more cargo can fit in the hold, captain.");
        return;
    }
    showNotice(allFitted ? "All cargo has been transferred into the hold."
                         : "As much cargo as possible has been transferred into the hold.");
    afterMove();
}

// ---- Closing and keys ----

void KVZoneStashPut::onCloseButton(sg::SGObject*) { closeScreen(); }

// The close button and the back key both end here. With a delegate, closing is left to it;
// otherwise the screen removes itself. That removal may free the screen, so no member should be
// used after it.
void KVZoneStashPut::closeScreen()
{
    playSoundEffect(1, false);
    if (zoneDelegate != nullptr) {
        zoneDelegate->onServiceClosed();
    } else {
        removeFromParentAndCleanup(true);
    }
}

void KVZoneStashPut::keyBackClicked() { closeScreen(); }

// Passes the position recorded at the last reload, so that key scrolling follows the current
// length of the list.
void KVZoneStashPut::keyReleased(int keyCode) { scrollByKey(keyCode, tableView, tableScrollY, -1); }

void KVZoneStashPut::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    // buildScreen has already filled the table by the first entry. On a later entry the cargo may
    // have changed in the meantime, so the selection is dropped and the list is read again.
    if (enteredOnce) {
        selectedRow = -1;
        refreshTable();
    }
    enteredOnce = true;
}
