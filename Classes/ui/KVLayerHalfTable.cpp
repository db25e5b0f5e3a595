/*
 * Lays out a list on the left and a detail pane on the right, with filter, sort and action
 * drop-downs, a search field and a pin that folds the pane away. initHalfTable must run first: it
 * reads the stored filters, sort order and pin and builds the nodes to match. Filter, sort and
 * search changes end in refreshTable, while touched rows and action buttons end in performAction,
 * which works on selectedIndex, where -1 means no row. Choices are stored through the region map's
 * game database and just aren't remembered without one. The scroll controller is shared by the
 * list, the detail and their hovers.
 */
#include "ui/KVLayerHalfTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actions/SGCallFuncND.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGMoveBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSizeTo.h"
#include "actions/SGSpawn.h"
#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGScene.h"
#include "models/story/KVEGameStateModel.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHover.h"
#include "ui/KVHoverScroll.h"
#include "ui/KVOnTop.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGRect;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

// Touch priorities here are meant relative to one another: the travel bar's menu takes -1025, the
// panel's menus -1024, the drop-downs' menus -1002 and the detail view -512.
constexpr int kPanelMenuPriority = -1024;
// Applied to the detail's scroll view only when raiseDetailPriority is set.
constexpr int kDetailPriority = -512;
// showInDetailView removes the hovers with this tag before it adds one for the new detail.
constexpr int kScrollHoverTag = 1;
// Duration of the pin's slide. The detail's return in togglePin waits 0.52 seconds so as to come
// just after it, so the two need changing together.
constexpr float kPinSeconds = 0.5f;
constexpr float kEaseRate = 4.0f;
// The delayed detail build that an unpinning asks for, dropped by a pin.
constexpr int kDetailReturnTag = 0x5D17;
// Three state rows of four filters each. A filter takes two digits, so a row holds at most
// 99999999, which fits a 32-bit int; a fifth filter would make ten digits and might not.
constexpr int kMaxStoredFilters = 12;
constexpr int kFiltersPerRow = 4;

// Filters of which one at most is on. onFilterOption spells out the same ids when it clears the
// group, so the two lists must agree.
bool inExclusiveGroup(int id) { return id == 2 || (id >= 46 && id <= 49); }

// Reads the number a button carries as its user object. The -1 for "none" looks like a stored -1,
// so callers ask hasUserInteger first.
int userInteger(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    return value != nullptr ? value->getValue() : -1;
}

bool hasUserInteger(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    return item != nullptr && dynamic_cast<sg::SGInteger*>(item->getUserObject()) != nullptr;
}

sg::SGSprite* imageOf(sg::SGNode* node) { return dynamic_cast<sg::SGSprite*>(node); }

}  // namespace

// The cell comes back autoreleased, to be retained by whatever keeps it.
KVLayerHalfTableCell* KVLayerHalfTableCell::create()
{
    auto* cell = new KVLayerHalfTableCell();
    cell->autorelease();
    return cell;
}

KVLayerHalfTable::KVLayerHalfTable() { setMaxTextLength(kSearchTextLimit); }

// Releases just the four objects the setters below retain. The node pointers hold no count of
// their own.
KVLayerHalfTable::~KVLayerHalfTable()
{
    SG_SAFE_RELEASE(rows);
    SG_SAFE_RELEASE(filterItems);
    SG_SAFE_RELEASE(activeFilters);
    SG_SAFE_RELEASE(scrollController);
}

// Retains the new list before releasing the old, so setting the same list again can't destroy it.
// The number of table rows comes from rowCount alone, so that has to be set along with the list.
void KVLayerHalfTable::setRows(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(rows);
    rows = list;
}

void KVLayerHalfTable::setFilterItems(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(filterItems);
    filterItems = list;
}

// The dictionary is a set of filter ids: each id is both the key and the value, so adding one
// twice leaves a single entry.
void KVLayerHalfTable::setActiveFilters(sg::SGDictionary* filters)
{
    SG_SAFE_RETAIN(filters);
    SG_SAFE_RELEASE(activeFilters);
    activeFilters = filters;
}

void KVLayerHalfTable::setScrollController(KVScrollController* controller)
{
    SG_SAFE_RETAIN(controller);
    SG_SAFE_RELEASE(scrollController);
    scrollController = controller;
}

// Null without a region map. Readers then keep the defaults and storeChoice does nothing, so the
// screen works without remembering its choices.
CCGGameDb* KVLayerHalfTable::gameDb() { return regionMap != nullptr ? regionMap->getGameDb() : nullptr; }

// ---- Layout ----

void KVLayerHalfTable::initHalfTable(int kind, std::string title, std::string empty)
{
    // The order below matters. The sizes come before readStoredPin, which measures with
    // detailFrameSize, and the stored choices come before the buttons, whose images depend on
    // them.
    const SGSize content = getContentSize();
    layerWidth = static_cast<int>(content.width);
    layerHeight = static_cast<int>(content.height);
    const int w = layerWidth;
    const int h = layerHeight;

    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1001);

    hostKind = kind;
    emptyText = std::move(empty);

    // These must exist before readStoredChoices adds filters and before the first hover is given
    // the scroll controller.
    setFilterItems(sg::SGArray::create());
    setActiveFilters(sg::SGDictionary::create());
    setScrollController(KVScrollController::create());
    panelLayer = sg::SGLayer::create();

    // Both sizes have a floor and no ceiling. A layer of 1280 by 720 gives 1240 by 620, and 1920
    // by 1080 gives 1880 by 980. Below 941 in width the panel stays 901 wide.
    const int panelW = std::max(w - 40, 901);
    const int panelH = std::max(h - 100, 620);
    panelSize = SGPoint(static_cast<float>(panelW), static_cast<float>(panelH));
    listFrameSize = SGPoint(static_cast<float>(listWidth + 90), static_cast<float>(panelH));
    listOrigin = SGPoint(0.0f, 0.0f);
    // The detail begins 20 past the list's width and takes all the panel's remaining width, so the
    // frame's right edge falls on the panel's.
    detailOrigin = SGPoint(static_cast<float>(listWidth + 20), 3.0f);
    detailFrameSize = SGPoint(panelW - detailOrigin.x, panelH - 10.0f);
    detailViewSize = SGPoint(panelW - detailOrigin.x - 100.0f, panelH - 94.0f);

    readStoredChoices();
    // 0 when unpinned, otherwise the distance the pin has moved the right-hand parts to the left.
    // Each part that togglePin slides is placed with it below.
    const int pinOffset = readStoredPin();

    // Kept in a member because togglePin slides this band along with the detail; the left band
    // never moves.
    backgroundTiles = createTiledSprite(256.0f, static_cast<float>(h), "tiles/tiler_hex.png");
    if (backgroundTiles != nullptr) {
        backgroundTiles->setAnchorPoint(SGPoint(1.0f, 1.0f));
        backgroundTiles->setPosition(SGPoint(static_cast<float>(w - pinOffset), static_cast<float>(h)));
        addChild(backgroundTiles, 0);
    }
    if (sg::SGSprite* band = createTiledSprite(256.0f, static_cast<float>(h), "tiles/tiler_hex.png")) {
        band->setFlipX(true);
        band->setAnchorPoint(SGPoint(0.0f, 0.0f));
        band->setPosition(SGPoint(0.0f, 0.0f));
        addChild(band, 0);
    }

    SGScale9Sprite* listFrame =
        SGScale9Sprite::createWithSpriteFrameName("ui_table9_left.png", SGRect(185.0f, 300.0f, 10.0f, 10.0f));
    listFrame->setPosition(SGPoint(0.0f, 0.0f));
    listFrame->setContentSize(SGSize(listFrameSize.x, listFrameSize.y));
    listFrame->setAnchorPoint(SGPoint(0.0f, 0.0f));
    panelLayer->addChild(listFrame, 2);

    const SGPoint barPosition(listOrigin.x + listFrameSize.x * 0.5f - 12.0f, listOrigin.y + listFrameSize.y - 92.0f);
    sg::SGSprite* bar = spriteOrBlank("ui_table9_menubar.png");
    bar->setAnchorPoint(SGPoint(0.5f, 0.5f));
    bar->setPosition(barPosition);
    panelLayer->addChild(bar, 2);

    detailFrame =
        SGScale9Sprite::createWithSpriteFrameName("ui_table9_right.png", SGRect(135.0f, 340.0f, 20.0f, 10.0f));
    detailFrame->setAnchorPoint(SGPoint(1.0f, 0.0f));
    // Anchored by its right edge, so the width can change while that edge is moved by the pin
    // offset alone.
    detailFrame->setPosition(SGPoint(detailOrigin.x - pinOffset + detailFrameSize.x, detailOrigin.y));
    // A list that opens pinned starts at the width togglePin ends on, and without the scrolling
    // hover, since no detail is shown.
    if (pinned) {
        detailFrame->setContentSize(SGSize(listFrameSize.x - 200.0f, detailFrameSize.y));
    } else {
        detailFrame->setContentSize(SGSize(detailFrameSize.x, detailFrameSize.y));
        hoverLayer->addHover(detailFrame, KVHoverScroll::create(scrollController));
    }
    panelLayer->addChild(detailFrame, 0);

    titleLabel = createLabel(title.c_str(), -1.0f, -1, kTitleFont);
    titleLabel->setPosition(SGPoint(listFrameSize.x * 0.5f, listFrameSize.y - 28.0f));
    titleLabel->setAnchorPoint(SGPoint(0.5f, 0.5f));
    titleLabel->setTag(kTitleTag);
    panelLayer->addChild(titleLabel, 5);

    // Centres the panel: (1280 - 1240) / 2 = 20 and (720 - 620) / 2 = 50. In a layer smaller than
    // the floors the values are negative, and the panel overhangs equally on both sides.
    panelLayer->setPosition(SGPoint(static_cast<float>((w - panelW) / 2), static_cast<float>((h - panelH) / 2)));
    addChild(panelLayer, 0);

    filterButton = createButton("btn_table9_filter", this, menu_selector(KVLayerHalfTable::onFilterButton), -1, true);
    // Filters read from the store are already active at this point, so the button has to show it
    // from the start.
    if (activeFilters->count() > 0) {
        setSpriteImage(imageOf(filterButton->getNormalImage()), "btn_table9_filter_on_normal.png", true);
    }
    sortButton = createButton("btn_table9_sort", this, menu_selector(KVLayerHalfTable::onSortButton), -1, true);
    // A sort order of 1 goes with the plain image, as in onSortOption.
    if (sortOrder != 1) {
        setSpriteImage(imageOf(sortButton->getNormalImage()), "btn_table9_sorted_normal.png", true);
    }
    // selectCell and showRefreshedRows enable this button once a row is selected, since its
    // actions work on that row.
    actionButton =
        createButton("btn_table9_actiondrop", this, menu_selector(KVLayerHalfTable::onActionButton), -1, false);
    sg::SGMenu* buttons = sg::SGMenu::create(actionButton, filterButton, sortButton, nullptr);
    buttons->alignItemsHorizontallyWithPadding(3.0f);
    buttons->setTouchPriority(kPanelMenuPriority);
    buttons->setPosition(barPosition);
    panelLayer->addChild(buttons, 3);

    const SGSize screen = getContentSize();
    sortDropdown = CCGDropdownWidget::create(screen);
    sortDropdown->setTitle("Sort by:");
    panelLayer->addChild(sortDropdown, 100);
    filterDropdown = CCGDropdownWidget::create(screen);
    filterDropdown->setTitle("Filter by:");
    panelLayer->addChild(filterDropdown, 100);
    actionDropdown = CCGDropdownWidget::create(screen);
    actionDropdown->setTitle("Take Action");
    panelLayer->addChild(actionDropdown, 100);
    for (CCGDropdownWidget* dropdown : {sortDropdown, filterDropdown, actionDropdown}) {
        dropdown->setOpenersBeside(buttons);
    }

    // The table loads below and asks for its row count, so an empty state is set first.
    setRows(sg::SGArray::create());
    rowCount = 0;

    tableView = createInsetTableView(this, SGSize(static_cast<float>(listWidth), listFrameSize.y - 80.0f), this);
    tableView->setPosition(SGPoint(38.0f, 66.0f));
    panelLayer->addChild(tableView, 5);
    tableView->reloadData();
    // The offset at which the loaded table opens, cut to a whole number. It is taken again after
    // every reload in this class, because it changes with the number of rows.
    tableTopOffset = static_cast<int>(tableView->getContainer()->getPosition().y);
    scrollController->setListView(tableView);

    emptyLabel = createLabel(emptyText.c_str(), static_cast<float>(listWidth - 100), -1, kSmallBlueFont);
    emptyLabel->setPosition(
        SGPoint(listOrigin.x + listFrameSize.x * 0.5f, listOrigin.y + listFrameSize.y * 0.5f));
    emptyLabel->setAnchorPoint(SGPoint(0.5f, 0.5f));
    // Hidden until showRefreshedRows finds that there are no rows.
    emptyLabel->setVisible(false);
    panelLayer->addChild(emptyLabel, 2);

    closeButton = createButton("btn_closemodal", this, menu_selector(KVLayerHalfTable::onCloseButton), -1, true);
    auto* closeItems = sg::SGMenu::create(closeButton, nullptr);
    closeItems->setPosition(
        SGPoint(static_cast<float>(panelW - pinOffset - 27), detailOrigin.y + detailFrameSize.y - 24.0f));
    closeItems->setTouchPriority(kPanelMenuPriority);
    // A crew selection can't be closed, and keyBackClicked refuses it in the same way.
    closeItems->setVisible(hostKind != kHostCrewSelection);
    panelLayer->addChild(closeItems, 5);
    closeMenu = closeItems;

    pinButton = createButton(pinned ? "btn_pinnedmodal" : "btn_pinmodal", this,
                             menu_selector(KVLayerHalfTable::togglePin), -1, false);
    // Only host kinds below kHostOther get a working pin. readStoredPin likewise ignores a pin
    // stored for kHostOther.
    if (hostKind < kHostOther) {
        pinButton->setEnabled(true);
    }
    auto* pinItems = sg::SGMenu::create(pinButton, nullptr);
    pinItems->setPosition(
        SGPoint(static_cast<float>(panelW - pinOffset - 27), detailOrigin.y + detailFrameSize.y - 70.0f));
    pinItems->setTouchPriority(kPanelMenuPriority);
    panelLayer->addChild(pinItems, 5);
    pinMenu = pinItems;
}

// Restores the filters and sort order that storeFilters and onSortOption wrote. A key of 0 means
// that choice isn't remembered.
void KVLayerHalfTable::readStoredChoices()
{
    CCGGameDb* db = gameDb();
    bool found = false;
    for (int key : {filterStateKey1, filterStateKey2, filterStateKey3}) {
        if (key == 0 || db == nullptr) {
            continue;
        }
        KVEGameStateModel* row = db->readGameState(key);
        // An id of -1 marks a state that isn't in the database.
        if (row->getId() == -1) {
            continue;
        }
        filterCode = row->getStateStatus();
        // Each state packs two-digit ids, read from the low end: 460203 gives 3, then 2, then 46.
        // A rest of 0 or 1 ends the loop, so a state of 0 adds nothing. filterCode is a member
        // used as working space and ends at 0 or 1 for a state that isn't negative.
        while (filterCode > 0 && filterCode != 1) {
            addActiveFilter(filterCode % 100);
            filterCode /= 100;
            found = true;
        }
    }
    // The default applies only when none of the states yielded a filter, so it doesn't mix with
    // the player's own choice.
    if (!found && defaultFilter != 0) {
        addActiveFilter(defaultFilter);
    }
    if (sortStateKey != 0 && db != nullptr) {
        KVEGameStateModel* row = db->readGameState(sortStateKey);
        if (row->getId() != -1) {
            sortOrder = row->getStateStatus();
        }
    }
}

// Decides whether the list opens pinned and returns how far its right-hand parts are shifted.
// detailFrameSize must already be set. Without a key or a database the list opens unpinned.
int KVLayerHalfTable::readStoredPin()
{
    CCGGameDb* db = gameDb();
    if (pinStateKey == 0 || db == nullptr) {
        return 0;
    }
    // The state's mere presence means pinned, and its value isn't read. With a key and a database,
    // a crew selection comes out pinned whether or not the state is there.
    const bool stored = db->readGameState(pinStateKey)->getId() != -1;
    if ((stored && hostKind != kHostOther) || (!stored && hostKind == kHostCrewSelection)) {
        pinned = true;
        // The same distance togglePin slides by. If the two differed, unpinning a list that opened
        // pinned would miss the proper place.
        return static_cast<int>(detailFrameSize.x - 96.0f);
    }
    return 0;
}

// ---- Table ----

SGSize KVLayerHalfTable::cellSizeForTable(sg::extension::SGTableView* /*table*/)
{
    return SGSize(static_cast<float>(listWidth), static_cast<float>(rowHeight));
}

unsigned int KVLayerHalfTable::numberOfCellsInTableView(sg::extension::SGTableView* /*table*/)
{
    // rowCount alone decides, and the row list isn't consulted, so the count must match what the
    // cells can be filled from. A negative count is taken as none.
    return static_cast<unsigned int>(std::max(rowCount, 0));
}

void KVLayerHalfTable::tableCellHoverBegan(sg::extension::SGTableView*, sg::extension::SGTableViewCell*,
                                           const SGPoint&)
{
    // Mode 0 is set while the pointer is at the list's rows, and showInDetailView sets mode 1 when
    // a detail comes up.
    scrollController->setMode(0);
}

void KVLayerHalfTable::tableCellHoverEnded(sg::extension::SGTableView*, sg::extension::SGTableViewCell*)
{
    scrollController->setMode(0);
}

// Redraws the rows without moving the list. The offset is saved before the reload and put back
// last, with the opening offset read in between. Meant for an unchanged number of rows, since the
// offset isn't fitted to the new content here.
void KVLayerHalfTable::reloadRows()
{
    const SGPoint kept = tableView->getContentOffset();
    tableView->reloadData();
    tableTopOffset = static_cast<int>(tableView->getContainer()->getPosition().y);
    tableView->setContentOffset(kept, false);
}

void KVLayerHalfTable::keepOffsetWithinRows(SGPoint kept)
{
    // A table that lost rows is shorter than the offset was measured for:
    // put back as it stands, the rows would hang below an empty band.
    tableView->setContentOffset(kept, false);
    tableView->relocateContainer(false);
}

void KVLayerHalfTable::selectCell(sg::extension::SGTableView* /*table*/, sg::extension::SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    // Touching the selected row again does nothing, which spares a rebuild of its detail.
    if (index == selectedIndex) {
        return;
    }
    playSoundEffect(20, false);
    // Set before the reload and before performAction, as performAction takes its row from this
    // field.
    selectedIndex = index;
    reloadRows();
    actionButton->setEnabled(true);
    // With the detail folded away, the row is shown on the map; otherwise its detail is built.
    performAction(pinned ? 5 : 2);
}

void KVLayerHalfTable::refreshTable(bool keepOffset, bool showDetail)
{
    // This call selects the first row when there are rows and no selection, so an index of -1
    // after it means the list is empty and the old detail has to go.
    showRefreshedRows(keepOffset, showDetail);
    if (selectedIndex == -1) {
        if (detailShown && contentNode != nullptr) {
            contentNode->removeAllChildrenWithCleanup(true);
            // The controller must let go of the detail view, as there is no longer anything in it
            // to scroll.
            scrollController->setDetailView(nullptr);
        }
        if (hasSideNode && sideNode != nullptr) {
            sideNode->removeFromParentAndCleanup(true);
            // Cleared so that a later pin or refresh doesn't remove the same node again.
            sideNode = nullptr;
            scrollController->setDetailView(nullptr);
        }
    }
}

// An index other than -1 is kept as it stands, so whoever rebuilds the rows resets it if the old
// one no longer fits.
void KVLayerHalfTable::showRefreshedRows(bool keepOffset, bool showDetail)
{
    if (rowCount == 0) {
        emptyLabel->setVisible(true);
    } else {
        emptyLabel->setVisible(false);
        if (selectedIndex == -1) {
            selectedIndex = 0;
            actionButton->setEnabled(true);
            // A pinned list selects its first row without opening a detail, because the pane is
            // folded away.
            if (!pinned && showDetail) {
                performAction(2);
            }
        }
    }
    // Read before the reload, which moves the table back to its opening place.
    const SGPoint kept = tableView->getContentOffset();
    tableView->reloadData();
    tableTopOffset = static_cast<int>(tableView->getContainer()->getPosition().y);
    if (keepOffset) {
        keepOffsetWithinRows(kept);
    }
    if (selectedIndex == -1) {
        actionButton->setEnabled(false);
    }
}

void KVLayerHalfTable::performAction(int code)
{
    // Buttons carry these codes as user integers, so a number changed here must also change in
    // createTravelBar, createActionMenu, selectCell, showRefreshedRows and togglePin. The index is
    // copied first, so each case works on the row selected at the start.
    const int index = selectedIndex;
    switch (code) {
    case 1:
        plotCourse(index);
        break;
    case 2: {
        detailRequested = true;
        auto* node = dynamic_cast<KVELinearLayer*>(buildDetailPanel(index));
        // Null or another type of node leaves the detail view as it was.
        if (node == nullptr) {
            return;
        }
        showInDetailView(node, SGPoint(detailOrigin.x + 35.0f, detailOrigin.y + 38.0f),
                         SGSize(detailViewSize.x, detailViewSize.y));
        break;
    }
    case 3:
        performRowAction(index);
        break;
    case 4:
        // A refused course stops here, before the travel starts and the screen closes.
        if (!plotBeforeNavigating(index)) {
            break;
        }
        if (regionMap != nullptr) {
            regionMap->travelToWaypoint(true);
        }
        // On the region map this layer simply closes. For other hosts the scene stack is popped to
        // level 1. close may destroy this object, so nothing after it may touch a member.
        if (hostKind == kHostRegionMap) {
            close();
        } else {
            sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
        }
        break;
    case 5:
        showOnMap(index);
        break;
    case 6:
        performAltRowAction(index);
        break;
    default:
        break;
    }
}

void KVLayerHalfTable::showInDetailView(KVELinearLayer* node, SGPoint at, SGSize viewSize)
{
    // The first call creates the content layer and its scroll view, and later calls refill the
    // same pair. detailShown records that they exist and stays set even after the content has been
    // emptied.
    hasScrollView = false;
    if (!detailShown) {
        contentNode = sg::SGLayer::create();
    }
    contentNode->removeAllChildrenWithCleanup(true);
    contentNode->setAnchorPoint(SGPoint(0.0f, 0.0f));
    const float height = static_cast<float>(node->getTotalHeight());
    // The content's bottom is at 0, so the node's origin goes to the top edge of the content. The
    // node must be complete by now, because its height is measured just before.
    node->setPosition(SGPoint(0.0f, height));
    contentNode->addChild(node);
    contentNode->setContentSize(SGSize(detailViewSize.x, height));
    if (!detailShown) {
        // The scroll view becomes a child of the panel, so the position is given in panel
        // coordinates with nothing added.
        createScrollView(contentNode, at, panelLayer, viewSize, contentNode->getContentSize());
        detailShown = true;
    } else {
        resetScrollView(contentNode, at, viewSize, contentNode->getContentSize());
    }
    if (scrollView != nullptr) {
        if (raiseDetailPriority) {
            scrollView->setTouchPriority(kDetailPriority);
        }
        // Lifts the view over the detail frame at 0 and the list at 5, while the drop-downs at 100
        // still open over it.
        scrollView->setZOrder(10);
        scrollView->setVisible(true);
    }
    scrollController->setDetailView(scrollView);
    // Removed before one is added, so that hovers don't pile up with each new detail.
    hoverLayer->removeHoversWithTag(kScrollHoverTag);
    hoverLayer->addHover(detailFrame, KVHoverScroll::create(scrollController));
    // togglePin may have hidden the hover layer, and a new detail brings it back.
    hoverLayer->setVisible(true);
    scrollController->setMode(1);
}

void KVLayerHalfTable::performActionLater(sg::SGNode* /*node*/, void* data)
{
    // The pointer holds the code itself and not an address, reversing the cast in togglePin. It
    // must never be dereferenced.
    const int code = static_cast<int>(reinterpret_cast<intptr_t>(data));
    // A search or filter in the meantime may have left no row to show.
    if (code == 2 && selectedIndex == -1) {
        return;
    }
    performAction(code);
}

void KVLayerHalfTable::forwardTouch(SGPoint point)
{
    // Touches are passed on only while the detail is folded away, and only for host kinds up to
    // kHostQuadrantMap.
    if (hostKind <= kHostQuadrantMap && pinned && delegate != nullptr) {
        delegate->showPoint(point, 0);
    }
}

// ---- Closing, keys ----

void KVLayerHalfTable::close()
{
    // The host may drop its last reference when told.
    retain();
    if (delegate != nullptr) {
        delegate->overlayDidClose();
    }
    // The host is told first, while this layer is still in its tree. The release after this may
    // destroy the object, so it has to come last.
    removeFromParentAndCleanup(true);
    release();
}

void KVLayerHalfTable::onCloseButton(sg::SGObject* /*sender*/)
{
    playSoundEffect(1, false);
    close();
}

void KVLayerHalfTable::keyBackClicked()
{
    // Back closes what the close button closes: a crew selection, which
    // draws none, stands alone in its scene, and closing it would leave the
    // player on an empty screen with the fight still waiting in the save.
    if (inputLocked || hostKind == kHostCrewSelection) {
        return;
    }
    close();
}

void KVLayerHalfTable::keyReleased(int key)
{
    if (inputLocked) {
        return;
    }
    KVELayer::keyReleased(key);
    if (key == 13) {
        // Key 13 confirms the search only while the field takes typing, so it has no effect here
        // at other times.
        if (fieldTakesTyping()) {
            confirmSearchEntry();
        }
    } else if (key == 33 || key == 34 || key == kWheelUpKey || key == kWheelDownKey) {
        scrollController->handleKey(key);
    }
}

void KVLayerHalfTable::onEnter()
{
    KVLayer::onEnter();
    // A layer whose parent is a scene is a screen of its own. Only one placed inside another node
    // lies over a host and has to be registered as standing on top.
    const bool laidOverHost = getParent() != nullptr && dynamic_cast<sg::SGScene*>(getParent()) == nullptr;
    if (laidOverHost && standsOverHost()) {
        kvtop::stand(this, {kvtop::Kind::Screen});
    }
}

void KVLayerHalfTable::onExit()
{
    // Called even if onEnter registered nothing, and before the base class takes the layer out.
    kvtop::leave(this);
    KVLayer::onExit();
}

void KVLayerHalfTable::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setInputEnabled(true);
}

void KVLayerHalfTable::onExitTransitionDidStart()
{
    // Calls SGNode's version directly, so an override in KVLayer doesn't run. The keys are
    // therefore turned off here.
    sg::SGNode::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

// ---- Drop-downs and filters ----

void KVLayerHalfTable::setDropdownContents(sg::SGNode* actionContent, sg::SGNode* filterContent,
                                           sg::SGNode* sortContent)
{
    // The panels hang from this height, just below the button bar. Content 160 high makes a panel
    // of 200 whose foot is at top - 200. A null content leaves its drop-down as it was.
    const float top = listFrameSize.y - 122.0f;
    const float middle = listFrameSize.x * 0.5f;
    float lowestFoot = top;
    auto place = [&](CCGDropdownWidget* dropdown, sg::SGNode* content, int kind) {
        if (content == nullptr) {
            return;
        }
        const SGSize size = content->getContentSize();
        const float pw = size.width + 40.0f;
        const float ph = size.height + 40.0f;
        dropdown->setContent(content);
        dropdown->layoutPanel(static_cast<int>(pw), static_cast<int>(ph));
        // The three panels follow the order of their buttons: the action panel ends at the middle,
        // the filter panel is centred and the sort panel is centred 80 further right. With the
        // middle at 300 and a width of 200, they begin at 100, 200 and 280.
        float x = middle - pw;
        if (kind == 1) {
            x = middle - pw * 0.5f;
        } else if (kind == 2) {
            x = middle - pw * 0.5f + 80.0f;
        }
        dropdown->showAt(static_cast<int>(x), static_cast<int>(top - ph));
        // Placed now but left closed until its button is pressed.
        dropdown->setVisible(false);
        // Cut to a whole number just as the position given to showAt, so the foot compared is the
        // one drawn.
        lowestFoot = std::min(lowestFoot, static_cast<float>(static_cast<int>(top - ph)));
    };
    place(actionDropdown, actionContent, 0);
    place(filterDropdown, filterContent, 1);
    place(sortDropdown, sortContent, 2);
    keepEmptyLineUnder(lowestFoot);
}

void KVLayerHalfTable::keepEmptyLineUnder(float foot)
{
    // A tall drop-down reaches down to the list's middle, where the empty
    // list's sentence stands: opened over it, it would cut the sentence
    // through, so the sentence then stands just under the lowest foot.
    constexpr float kGap = 8.0f;
    if (emptyLabel == nullptr) {
        return;
    }
    const float middle = listOrigin.y + listFrameSize.y * 0.5f;
    // The label is placed by its centre, so half its drawn height is taken off. With the middle at
    // 310, a foot at 300 and a label 40 high, it goes to min(310, 300 - 8 - 20) = 272.
    const float half = emptyLabel->getContentSize().height * emptyLabel->getScaleY() * 0.5f;
    emptyLabel->setPosition(SGPoint(emptyLabel->getPosition().x, std::min(middle, foot - kGap - half)));
}

// Registers a button as a filter. The id is stored twice: showFilterBoxes reads the tag, and
// onFilterOption reads the user integer. The active filters must have been read before, because
// the box's first visibility comes from them.
void KVLayerHalfTable::addFilterOption(sg::SGMenuItemSprite* item, int filterId)
{
    item->setTag(filterId);
    item->setUserObject(sg::SGInteger::create(filterId));
    sg::SGNode* image = item->getNormalImage();
    const SGSize size = image->getContentSize();
    SGScale9Sprite* box = nineSliceOrBlank("ui_filterbox.png");
    // Twelve larger than the image and shifted by -6, so the box stands out by 6 on every side.
    // Its order of -1 puts it behind the image.
    box->setContentSize(SGSize(size.width + 12.0f, size.height + 12.0f));
    box->setPosition(SGPoint(-6.0f, -6.0f));
    box->setAnchorPoint(SGPoint(0.0f, 0.0f));
    box->setTag(kFilterBoxTag);
    box->setVisible(hasActiveFilter(filterId));
    image->addChild(box, -1);
    filterItems->addObject(item);
}

void KVLayerHalfTable::addActiveFilter(int id) { activeFilters->setObject(sg::SGInteger::create(id), id); }

bool KVLayerHalfTable::hasActiveFilter(int id) const { return activeFilters->objectForKey(id) != nullptr; }

void KVLayerHalfTable::hideDropdowns()
{
    actionDropdown->setVisible(false);
    filterDropdown->setVisible(false);
    sortDropdown->setVisible(false);
}

void KVLayerHalfTable::onActionButton(sg::SGObject* /*sender*/)
{
    playSoundEffect(78, false);
    // Read before all drop-downs are hidden. Asked afterwards, it would always say closed, and a
    // second press could never close the panel. Hiding all three first means at most one is open.
    const bool show = !actionDropdown->isVisible();
    hideDropdowns();
    actionDropdown->setVisible(show);
}

void KVLayerHalfTable::onFilterButton(sg::SGObject* /*sender*/)
{
    playSoundEffect(78, false);
    // Taken before hideDropdowns, for the same reason as in onActionButton.
    const bool show = !filterDropdown->isVisible();
    hideDropdowns();
    filterDropdown->setVisible(show);
}

void KVLayerHalfTable::onSortButton(sg::SGObject* /*sender*/)
{
    playSoundEffect(78, false);
    // Taken before hideDropdowns, for the same reason as in onActionButton.
    const bool show = !sortDropdown->isVisible();
    hideDropdowns();
    sortDropdown->setVisible(show);
}

// Brings every option's box into line with activeFilters. One press can change several, since the
// exclusive group drops members and the id 1 clears them all.
void KVLayerHalfTable::showFilterBoxes()
{
    for (unsigned int i = 0; i < filterItems->count(); ++i) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(filterItems->objectAtIndex(i));
        if (item == nullptr) {
            continue;
        }
        if (sg::SGNode* box = item->getNormalImage()->getChildByTag(kFilterBoxTag)) {
            box->setVisible(hasActiveFilter(item->getTag()));
        }
    }
}

// Runs a write inside a named savepoint and returns whether it was kept. The callers here ignore
// the result: a choice that couldn't be stored still holds on screen, and the player is told.
bool KVLayerHalfTable::storeChoice(const char* name, const std::function<void(CCGGameDb*)>& write)
{
    CCGGameDb* db = gameDb();
    if (db == nullptr) {
        return false;
    }
    try {
        KVESavepoint savepoint(*db->getDb(), name);
        write(db);
        // Reached only when all the writes succeeded. On a database error the savepoint is
        // destroyed unreleased before the handler below reports it. Exceptions of other types pass
        // through to the caller.
        savepoint.release();
        return true;
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("Storing the list's %s failed: %s", name, e.errorMessage());
        tellRefusal(kChoiceNotStored, e);
        return false;
    }
}

// Packs the active filters into the form readStoredChoices unpacks. With 3, 46, 7, 12 and 5 in
// that order, the first state gets "03460712", stored as 3460712, and the second gets "05", stored
// as 5. The lost leading zero does no harm, because pairs are read from the low end.
void KVLayerHalfTable::storeFilters()
{
    // The first key decides for all three: without it no filter is stored.
    if (filterStateKey1 == 0) {
        return;
    }
    const int keys[3] = {filterStateKey1, filterStateKey2, filterStateKey3};
    std::string digits[3];
    sg::SGArray* ids = activeFilters->allKeys();
    // Filters beyond twelve stay active on screen but aren't stored.
    const unsigned int stored = ids != nullptr ? std::min<unsigned int>(ids->count(), kMaxStoredFilters) : 0;
    for (unsigned int i = 0; i < stored; ++i) {
        auto* id = dynamic_cast<sg::SGInteger*>(ids->objectAtIndex(i));
        if (id == nullptr) {
            continue;
        }
        char two[8];
        // Two digits for every id, so that 5 becomes "05" and the pairs stay aligned.
        std::snprintf(two, sizeof two, "%02d", id->getValue());
        digits[i / kFiltersPerRow] += two;
    }
    // With no filter active the states are deleted and not rewritten, so the next opening finds
    // none and falls back on defaultFilter.
    const bool none = activeFilters->count() == 0;
    storeChoice("list_filters", [&](CCGGameDb* db) {
        for (int k = 0; k < 3; ++k) {
            if (keys[k] == 0) {
                continue;
            }
            // Deleted before the insert, so that a key has one state at most.
            db->deleteGameState(keys[k]);
            if (!none) {
                // An unused state is written as 0, which the reader takes as no filters.
                db->insertGameState(keys[k], digits[k].empty() ? 0 : std::atoi(digits[k].c_str()));
            }
        }
    });
}

void KVLayerHalfTable::onFilterOption(sg::SGObject* sender)
{
    // Input is off while the rows are rebuilt, and both ways out of the method turn it on again.
    setInputEnabled(false);
    playSoundEffect(20, false);
    if (!hasUserInteger(sender)) {
        setInputEnabled(true);
        return;
    }
    const int id = userInteger(sender);
    // The id 1 is the option for everything: it drops the filters and the search text, then puts
    // the default filter back if the list has one.
    if (id == 1) {
        activeFilters->removeAllObjects();
        searchText.clear();
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kSearchLabelTag))) {
            label->setString(kSearchPrompt);
        }
        if (defaultFilter != 0) {
            addActiveFilter(defaultFilter);
        }
    } else {
        // One of the group at a time, and pressing the one on keeps it on.
        if (inExclusiveGroup(id)) {
            // The pressed filter is removed along with the others, so the test below finds it off
            // and adds it again. Pressing 46 while 48 is on swaps them, and pressing 48 again
            // leaves 48 on.
            for (int member : {2, 46, 47, 48, 49}) {
                activeFilters->removeObjectForKey(member);
            }
        }
        // Outside the group, a press simply switches the filter on or off.
        if (hasActiveFilter(id)) {
            activeFilters->removeObjectForKey(id);
        } else {
            addActiveFilter(id);
        }
    }
    showFilterBoxes();
    storeFilters();
    setSpriteImage(imageOf(filterButton->getNormalImage()),
                   activeFilters->count() == 0 ? "btn_table9_filter_normal.png" : "btn_table9_filter_on_normal.png",
                   true);
    // The offset isn't kept, because the old place has no meaning in a list with other rows.
    refreshTable(false, true);
    setInputEnabled(true);
}

void KVLayerHalfTable::onSortOption(sg::SGObject* sender)
{
    playSoundEffect(20, false);
    sortDropdown->setVisible(false);
    if (!hasUserInteger(sender)) {
        return;
    }
    // Set before the store and the refresh, since both work from this field.
    sortOrder = userInteger(sender);
    if (sortStateKey != 0) {
        storeChoice("list_sort", [this](CCGGameDb* db) {
            // Deleted before the insert, so that the key has one state at most.
            db->deleteGameState(sortStateKey);
            db->insertGameState(sortStateKey, sortOrder);
        });
    }
    setSpriteImage(imageOf(sortButton->getNormalImage()),
                   sortOrder == 1 ? "btn_table9_sort_normal.png" : "btn_table9_sorted_normal.png", true);
    refreshTable(false, true);
}

void KVLayerHalfTable::onActionOption(sg::SGObject* sender)
{
    playSoundEffect(1, false);
    // Closed before the action runs, because an action may close this layer, after which its
    // members may no longer be touched.
    actionDropdown->setVisible(false);
    if (hasUserInteger(sender)) {
        performAction(userInteger(sender));
    }
}

// ---- Pin ----

void KVLayerHalfTable::togglePin(sg::SGObject* /*sender*/)
{
    // Turns the pin over, stores it and slides the detail frame, the right band and both button
    // menus by one distance. The contents are dealt with before the slide: a detail is cleared at
    // once when pinning, and comes back only after the slide when unpinning.
    if (rowHoverLayer != nullptr) {
        rowHoverLayer->setVisible(false);
        hoverLayer->setVisible(false);
    }
    playSoundEffect(34, false);
    // Must match the offset readStoredPin returns, so that a list opened pinned and one pinned by
    // hand end in the same place.
    const float d = detailFrameSize.x - 96.0f;
    if (!pinned) {
        // Pinned again before the unpinned detail came back: it stays away.
        stopActionByTag(kDetailReturnTag);
        detailRequested = true;
        pinned = true;
        if (pinStateKey != 0) {
            // The 1 is never read back, as the state's presence is what counts. Unpinning
            // therefore deletes the state.
            storeChoice("list_pin", [this](CCGGameDb* db) { db->insertGameState(pinStateKey, 1); });
        }
        // Content and view are emptied and hidden, not destroyed, so detailShown stays true and
        // showInDetailView uses them again.
        if (detailShown) {
            if (contentNode != nullptr) {
                contentNode->removeAllChildrenWithCleanup(true);
            }
            if (scrollView != nullptr) {
                scrollView->setVisible(false);
            }
            scrollController->setDetailView(nullptr);
        }
        if (hasSideNode && sideNode != nullptr) {
            sideNode->removeFromParentAndCleanup(true);
            sideNode = nullptr;
            scrollController->setDetailView(nullptr);
        }
    } else {
        pinned = false;
        if (pinStateKey != 0) {
            storeChoice("list_pin", [this](CCGGameDb* db) { db->deleteGameState(pinStateKey); });
        }
        if (detailShown && scrollView != nullptr) {
            scrollView->setVisible(true);
        }
        // With no row selected there is nothing to bring back. If the selection is lost during the
        // delay, performActionLater drops the request.
        if (selectedIndex != -1) {
            sg::SGAction* detailReturn = sg::SGSequence::create(
                sg::SGDelayTime::create(0.52f),
                sg::SGCallFuncND::create(this, callfuncND_selector(KVLayerHalfTable::performActionLater),
                                         reinterpret_cast<void*>(intptr_t{2})));
            // The tag lets a new pin find and stop this action before it fires.
            detailReturn->setTag(kDetailReturnTag);
            runAction(detailReturn);
        }
    }
    // With a detail frame 700 wide the distance is 604: pinning moves left by 604, and unpinning
    // moves right by the same.
    const float move = pinned ? -d : d;
    const float width = pinned ? listFrameSize.x - 200.0f : detailFrameSize.x;
    // Resizing and moving run side by side. The frame is anchored at its right edge, so that edge
    // follows the move alone while the left edge takes up the change in width.
    detailFrame->runAction(sg::SGSpawn::create(
        sg::SGEaseIn::create(sg::SGSizeTo::create(kPinSeconds, width, detailFrameSize.y), kEaseRate),
        sg::SGEaseIn::create(sg::SGMoveBy::create(kPinSeconds, SGPoint(move, 0.0f)), kEaseRate)));
    for (sg::SGNode* node : {static_cast<sg::SGNode*>(backgroundTiles), pinMenu, closeMenu}) {
        // The band can be null if its tiles couldn't be made. Each node gets an action of its own,
        // since a running action belongs to one target.
        if (node != nullptr) {
            node->runAction(sg::SGEaseIn::create(sg::SGMoveBy::create(kPinSeconds, SGPoint(move, 0.0f)), kEaseRate));
        }
    }
    setSpriteImage(imageOf(pinButton->getNormalImage()),
                   pinned ? "btn_pinnedmodal_normal.png" : "btn_pinmodal_normal.png", true);
    setSpriteImage(imageOf(pinButton->getSelectedImage()),
                   pinned ? "btn_pinnedmodal_pressed.png" : "btn_pinmodal_pressed.png", true);
    pinToggled();
}

// Gives code outside this class a handle on the option handlers, which expect a user integer on
// the button that calls them. A value outside the enumeration gives null.
sg::SEL_MenuHandler KVLayerHalfTable::kitAction(TableAction action)
{
    switch (action) {
    case TableAction::FilterOption: return menu_selector(KVLayerHalfTable::onFilterOption);
    case TableAction::SortOption: return menu_selector(KVLayerHalfTable::onSortOption);
    case TableAction::ActionOption: return menu_selector(KVLayerHalfTable::onActionOption);
    }
    return nullptr;
}

// ---- Search ----

sg::SGMenu* KVLayerHalfTable::makeSearchButton(bool framed)
{
    // Makes one node per call, so that the full and the half-transparent image can differ. framed
    // picks a nine-slice or a plain sprite, and either gets the same scale and opacity.
    auto image = [framed](unsigned char opacity) -> sg::SGNode* {
        sg::SGNodeRGBA* node = nullptr;
        if (framed) {
            node = nineSliceOrBlank("btn_rename_normal.png", SGRect(12.0f, 1.0f, 1.0f, 1.0f));
        } else {
            node = spriteOrBlank("btn_rename_normal.png");
        }
        node->setScale(0.8f);
        node->setOpacity(opacity);
        return node;
    };
    sg::SGNode* normal = image(255);
    auto* item = sg::SGMenuItemSprite::create(normal, image(128), normal, this,
                                              menu_selector(KVLayerHalfTable::onSearchButton));
    item->attachHover(KVHover::create(0, "Search", "Enter a search string to further filter the list.", "", ""),
                      this);
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    // rebuildSearchButton and setInputText find the menu by this tag in order to replace it.
    menu->setTag(kSearchMenuTag);
    const SGPoint panel = panelLayer->getPosition();
    // The menu is a child of this layer while the list is measured inside the panel, so the
    // panel's position is added.
    menu->setPosition(SGPoint(panel.x + listOrigin.x + listFrameSize.x * 0.5f + 14.0f, panel.y + listOrigin.y + 35.0f));
    menu->alignItemsHorizontally();
    addChild(menu, 1);
    return menu;
}

void KVLayerHalfTable::buildSearchBox()
{
    // The search parts are children of this layer too, so this position is added to each of them.
    // Call it after initHalfTable, which creates and places the panel.
    const SGPoint panel = panelLayer->getPosition();
    sg::SGLabelBMFont* label =
        createLabel(kSearchPrompt, static_cast<float>(layerWidth / 2), -1, textfit::kFieldTitleFont);
    label->setAnchorPoint(SGPoint(0.5f, 0.0f));
    label->setTag(kSearchLabelTag);
    label->setPosition(
        SGPoint(panel.x + listOrigin.x + listFrameSize.x * 0.5f - 24.0f, panel.y + listOrigin.y + 24.0f));
    addChild(label, 2);

    makeSearchButton(false);

    sg::SGMenuItemSprite* clear =
        createImageButton("btn_clearsearch_normal", this, menu_selector(KVLayerHalfTable::onClearSearch), -1, true);
    sg::SGMenu* clearMenu = sg::SGMenu::create(clear, nullptr);
    clearMenu->setPosition(
        SGPoint(panel.x + listOrigin.x + listFrameSize.x - 110.0f, panel.y + listOrigin.y + 38.0f));
    clearMenu->alignItemsHorizontally();
    addChild(clearMenu, 1);
}

void KVLayerHalfTable::rebuildSearchButton()
{
    // A list that never built a search box has no such menu, and none is added then.
    if (getChildByTag(kSearchMenuTag) == nullptr) {
        return;
    }
    // The old menu goes first, or two would share the tag and a lookup could find the wrong one.
    removeChildByTag(kSearchMenuTag, true);
    makeSearchButton(false);
}

void KVLayerHalfTable::onSearchButton(sg::SGObject* /*sender*/)
{
    hideDropdowns();
    // While text is being entered the same button serves to confirm it.
    if (isTextEntryActive()) {
        confirmSearchEntry();
        return;
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kSearchLabelTag))) {
        // Replaces the prompt with the present search text, so that editing starts from what is in
        // force.
        label->setString(searchText.c_str());
        // The label is centred on its place: the prompt's frame is centred on it.
        addActivatePrompt(kSearchLabelTag, label, searchText);
    }
}

void KVLayerHalfTable::confirmSearchEntry()
{
    // The entered text is taken before the field's frame and cursor are removed and the field is
    // given up with -1.
    setInputText(getEnteredText());
    removeChildByTag(kTextFieldFrameTag, true);
    removeChildByTag(kTextFieldCursorTag, true);
    activateTextFieldWithTag(-1);
}

void KVLayerHalfTable::onClearSearch(sg::SGObject* /*sender*/)
{
    hideDropdowns();
    // Refreshes the list only if a search was in force. It leaves the label blank in that case, so
    // the prompt has to be put back after it.
    setInputText("");
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kSearchLabelTag))) {
        label->setString(kSearchPrompt);
    }
    removeChildByTag(kTextFieldFrameTag, true);
    removeChildByTag(kTextFieldCursorTag, true);
    activateTextFieldWithTag(-1);
}

void KVLayerHalfTable::setInputText(std::string text)
{
    if (text == searchText) {
        return;
    }
    // The label takes the text first: the new button stands beside it.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kSearchLabelTag))) {
        label->setString(text.c_str());
    }
    if (getChildByTag(kSearchMenuTag) != nullptr) {
        removeChildByTag(kSearchMenuTag, true);
        makeSearchButton(true);
    }
    searchText = std::move(text);
    // searchText is held in lower case, so the row texts compared with it must be lowered as well.
    // The cast to unsigned char is needed because tolower isn't defined for negative values other
    // than EOF.
    for (char& c : searchText) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    refreshTable(false, true);
}

// Says for every byte how far the pattern may move when that byte stands under its last place. For
// "probe" p gives 4, r 3, o 2, b 1, and all other bytes give the full length of 5.
void KVLayerHalfTable::buildSkipTable(const unsigned char* pattern, std::size_t m, uint32_t skip[256])
{
    for (int i = 0; i < 256; ++i) {
        skip[i] = static_cast<uint32_t>(m);
    }
    if (m >= 2) {
        // The last byte is left out. It would get a skip of 0, and findText could then stay at one
        // place forever. A byte that occurs more than once keeps the value of its later place, the
        // smaller one, so no match is jumped over.
        for (std::size_t i = 0; i + 1 < m; ++i) {
            skip[pattern[i]] = static_cast<uint32_t>(m - 1 - i);
        }
    }
}

// Returns where the pattern first occurs, or n when it doesn't. The skip table must have been
// built from this same pattern and length.
std::size_t KVLayerHalfTable::findText(const unsigned char* text, std::size_t n, const uint32_t skip[256],
                                       const unsigned char* pattern, std::size_t m)
{
    // Checked first, because n - m further down is unsigned and would wrap.
    if (m > n) {
        return n;
    }
    // An empty pattern is found at 0. In an empty text that equals n, the sign for "not found", so
    // foundIn handles an empty search itself.
    if (m == 0) {
        return 0;
    }
    if (m == 1) {
        const void* hit = std::memchr(text, pattern[0], n);
        return hit != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text) : n;
    }
    std::size_t pos = 0;
    for (;;) {
        // Looks at the last byte of the window first. For "probe" in "dead probe", the byte at 4
        // is a space, so the window moves by 5. The byte at 9 is then an "e", the four before it
        // match, and the result is 5.
        const unsigned char c = text[pos + m - 1];
        if (c == pattern[m - 1] && std::memcmp(text + pos, pattern, m - 1) == 0) {
            return pos;
        }
        pos += skip[c];
        // The window must lie wholly inside the text, or the next read would go past its end.
        if (pos > n - m) {
            return n;
        }
    }
}

namespace {
// Counts the tables of all searches in the program, one for each TextSearch constructed from a
// string.
unsigned long skipTablesBuilt = 0;
}

// The table is built once here and reused for each text given to foundIn, so one object should
// serve a whole pass over the rows. The table depends on m_search, so the two must stay together.
KVLayerHalfTable::TextSearch::TextSearch(std::string search) : m_search(std::move(search))
{
    buildSkipTable(reinterpret_cast<const unsigned char*>(m_search.data()), m_search.size(), m_skip);
    ++skipTablesBuilt;
}

// Compares byte by byte, and upper and lower case differ, so the caller brings both sides to the
// same case. An empty search matches every text, including an empty one.
bool KVLayerHalfTable::TextSearch::foundIn(const std::string& text) const
{
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    return m_search.empty() || findText(t, text.size(), m_skip, reinterpret_cast<const unsigned char*>(m_search.data()),
                                        m_search.size()) != text.size();
}

unsigned long KVLayerHalfTable::TextSearch::tablesBuilt() { return skipTablesBuilt; }

// ---- The detail's travel bar ----

sg::SGNode* KVLayerHalfTable::createTravelBar(float w, float height, const std::string& place)
{
    // The hovers go into hoverLayer, so this can be called only after initHalfTable has made it.
    sg::SGNode* bar = sg::SGNode::create();
    SGScale9Sprite* barFrame = nineSliceOrBlank("ui_table9_menubar.png");
    barFrame->setContentSize(SGSize(456.0f, 58.0f));
    barFrame->setPosition(SGPoint(w / 2.0f, 26.0f));
    bar->addChild(barFrame);
    struct TravelButton {
        const char* base;
        const char* text;
        float textX;
        int code;
        const char* hoverTitle;
        std::string hoverBody;
    };
    const TravelButton travel[] = {
        {"btn_minigameblue2_left", "btn_text_waypoint", 148.0f, 1, "Plot Course", "Prepare a course to this " + place},
        {"btn_minigameblue2_right", "btn_text_navigate", 72.0f, 4, "Plot and Navigate Now",
         "Immediately prepare and execute on a course to this " + place},
    };
    sg::SGArray* buttons = sg::SGArray::create();
    for (const TravelButton& t : travel) {
        sg::SGMenuItemSprite* button =
            createButton(t.base, this, menu_selector(KVLayerHalfTable::onActionOption), -1, true);
        // The code goes from here through onActionOption to performAction: 1 plots a course, and 4
        // plots it and sets off.
        button->setUserObject(sg::SGInteger::create(t.code));
        for (auto [image, state] : {std::pair{button->getNormalImage(), "_normal.png"},
                                    std::pair{button->getSelectedImage(), "_pressed.png"}}) {
            // The caption has a frame for each state, such as "btn_text_waypoint_normal.png". If
            // one is missing, the button is left without its caption in that state.
            const std::string frame = std::string(t.text) + state;
            if (image != nullptr) {
                if (sg::SGSprite* text = sg::SGSprite::createWithSpriteFrameName(frame.c_str())) {
                    text->setPosition(SGPoint(t.textX, 40.0f));
                    image->addChild(text);
                }
            }
        }
        hoverLayer->addHover(button, createHover(t.hoverTitle, t.hoverBody, ""));
        buttons->addObject(button);
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(0.0f);
    menu->setAnchorPoint(SGPoint(0.0f, 0.0f));
    menu->setPosition(SGPoint(w / 2.0f, 20.0f));
    menu->setTag(kTravelMenuTag);
    // One step beyond the panel's own menus at -1024, and well beyond the detail view's -512.
    menu->setTouchPriority(-1025);
    bar->addChild(menu, 1);
    bar->setContentSize(SGSize(w, height));
    return bar;
}

sg::SGNode* KVLayerHalfTable::createActionMenu(bool withNavigate)
{
    sg::SGArray* buttons = sg::SGArray::create();
    for (auto [image, code] : {std::pair{"btn_table9_waypoint", 1}, std::pair{"btn_table9_navnow", 4}}) {
        // Leaves out "navigate now" for lists that offer only the plotting of a course.
        if (code == 4 && !withNavigate) {
            continue;
        }
        sg::SGMenuItemSprite* button =
            createButton(image, this, menu_selector(KVLayerHalfTable::onActionOption), -1, true);
        button->setUserObject(sg::SGInteger::create(code));
        buttons->addObject(button);
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
    menu->alignItemsVerticallyWithPadding(6.0f);
    menu->setTouchPriority(-1002);
    // setDropdownContents sizes the panel from this. Two buttons give 90 and so a panel 130 high,
    // and one gives 50 and a panel of 90.
    menu->setContentSize(SGSize(130.0f, 40.0f * buttons->count() + 10.0f));
    return menu;
}

sg::SGNode* KVLayerHalfTable::createLocalFilterMenu()
{
    sg::SGArray* items = sg::SGArray::create();
    // The id 1 clears all filters, and 2 belongs to the exclusive group, so onFilterOption treats
    // neither as a plain switch.
    for (auto [image, id] : {std::pair{"btn_table9_filter_all", 1}, std::pair{"btn_table9_filter_local", 2}}) {
        sg::SGMenuItemSprite* item =
            createImageButton(image, this, menu_selector(KVLayerHalfTable::onFilterOption), -1, true);
        // Skipped before addFilterOption, which uses the button without checking it.
        if (item == nullptr) {
            continue;
        }
        addFilterOption(item, id);
        items->addObject(item);
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(6.0f);
    menu->setTouchPriority(-1002);
    menu->setContentSize(SGSize(120.0f, 60.0f));
    return menu;
}

// Builds one menu for each entry of rows, at the height paired with it. The caller states the
// size, and setDropdownContents measures the drop-down by it.
sg::SGNode* KVLayerHalfTable::createSortPanel(SGSize size, const std::vector<std::pair<SortChoices, float>>& rows)
{
    sg::SGNode* panel = sg::SGNode::create();
    panel->setContentSize(size);
    for (const auto& [buttons, y] : rows) {
        sg::SGArray* items = sg::SGArray::create();
        for (const auto& [id, image] : buttons) {
            sg::SGMenuItemSprite* item =
                createImageButton(image, this, menu_selector(KVLayerHalfTable::onSortOption), -1, true);
            if (item == nullptr) {
                continue;
            }
            // onSortOption takes this number as the new sortOrder and stores it, so changing an id
            // changes what a stored choice means.
            item->setUserObject(sg::SGInteger::create(id));
            items->addObject(item);
        }
        sg::SGMenu* menu = sg::SGMenu::createWithArray(items);
        menu->alignItemsHorizontallyWithPadding(6.0f);
        menu->setTouchPriority(-1002);
        menu->setPosition(SGPoint(0.0f, y));
        panel->addChild(menu);
    }
    return panel;
}
