/*
 * Lets the player move cargo between our hold and a beaten ship's hold, vent it, or take the
 * listed enemy rows in one go. Data runs in a loop: refreshTable reads the chosen hold from the
 * database, filters and sorts it into cargoRows, the table draws from that array, and a tap sets
 * selectedRow, which showCargoDetail turns into sliders and buttons. Those controls set moveUnits
 * and dumpUnits, and the action methods write under a savepoint and call afterAction, which reads
 * everything again. What looting costs or earns goes to the victory screen through victoryLink.
 * The selection and unit counts hold only until the next refresh, so a refresh must be followed by
 * showCargoDetail.
 */
#include "combatreso/KVCombatResolutionVictoryCargo.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/SGArray.h"
#include "base/SGCreate.h"
#include "base/SGInteger.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatResoVicDel.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Scores.h"
#include "director/SGDirector.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVCargoOrder.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "rules/KVZoneTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVCargoTable.h"
#include "ui/KVELinearLayer.h"

namespace {

// Shared by the detail panel's sliders, its button menus and the scroll view they sit in, so that
// all of them are registered at the same touch priority.
constexpr int kLootControlPriority = -1024;
// The score row that lootBookkeeping raises by the units the victory screen reports as stolen.
constexpr int kLootStolenScore = 22;
constexpr const char* kLootTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kLootYellowFont = "fonts/font_kv2_yellow.fnt";
constexpr const char* kLootWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kLootBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kLootItalicFont = "fonts/kv2_font_body_italics.fnt";
// Used both when the label is first made in init and when refreshTable finds that the hold has no
// rows at all, as opposed to none under the filter.
constexpr const char* kLootEmptyHold = "Captain, the cargo hold is empty again.";

// The anchor is the lower left corner, so the point given is that corner and the size grows up and
// to the right. Returns null, adding nothing, when the frame can't be made.
sg::extension::SGScale9Sprite* lootFrame(const char* frame, sg::SGRect insets, sg::SGNode* parent, sg::SGPoint at,
                                         sg::SGSize size, int z = 0)
{
    auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets);
    if (s == nullptr) {
        return nullptr;
    }
    s->setAnchorPoint(sg::SGPoint(0, 0));
    s->setContentSize(size);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

// A missing node counts as zero wide, so init can still place the hold counters when the title
// isn't found.
float lootWidth(sg::SGNode* n) { return n != nullptr ? n->getContentSize().width : 0.0f; }

// The cost of n units of a row, from its single-precision unit cost; a row
// of no units has no unit cost and passes none on.
int lootShareCost(const KVEShipCargoModel* row, int units)
{
    // Keeps the division below from running on a count of zero.
    if (row->getCargoCount() <= 0) {
        return 0;
    }
    const float unitCost = static_cast<float>(row->getCargoCost()) / static_cast<float>(row->getCargoCount());
    // The result is cut down, not rounded: for a row of 10 units that cost 105 the unit cost is
    // 10.5, so 3 units carry 31 and 7 units carry 73.
    return static_cast<int>(static_cast<float>(units) * unitCost);
}

// Puts n units of the row into a ship's hold (merged with a row of the same
// type and faction there), then takes them out of the row.
void lootMoveUnits(CCGGameDb* db, KVEShipCargoModel* row, int units, int toShipId)
{
    KVEShipCargoModel* moved = KVEShipCargoModel::create();
    moved->setGameShipId(toShipId);
    moved->setCargoTypeId(row->getCargoTypeId());
    moved->setCargoFactionId(row->getCargoFactionId());
    moved->setCargoCount(units);
    // The share is worked out from the row's full count, which is why this runs before
    // lootTakeUnits. Were the row emptied first, its count would be 0 and the moved units would
    // arrive with a cost of 0.
    moved->setCargoCost(lootShareCost(row, units));
    gamedb::addShipCargo(*db, moved);
}

// Takes units out of a row without putting them anywhere, so a dump calls it alone and a transfer
// calls it after lootMoveUnits. Asking for the whole row or more deletes it from the database and
// zeroes the model, which callers may still hold; its type, faction and permit stay readable.
void lootTakeUnits(CCGGameDb* db, KVEShipCargoModel* row, int units)
{
    if (units >= row->getCargoCount()) {
        gamedb::deleteShipCargo(*db, row->getId());
        row->setCargoCount(0);
        row->setCargoCost(0);
        return;
    }
    const int left = row->getCargoCount() - units;
    // Must come before setCargoCount, because lootShareCost divides by the row's present count.
    // With 10 units costing 105 and 3 taken, 7 x 10.5 gives 73; with the count already set to 7 it
    // would be 7 x 15, and the cost would stay at 105.
    const int cost = lootShareCost(row, left);
    row->setCargoCount(left);
    row->setCargoCost(cost);
    gamedb::updateShipCargo(*db, row);
}

}  // namespace

KVCombatResolutionVictoryCargo* KVCombatResolutionVictoryCargo::create(KVCombatDelegate* delegate, KVRegionMap* host,
                                                                       KVCombatResoVicDel* link)
{
    return sg::createInitialised(new KVCombatResolutionVictoryCargo(), [&](KVCombatResolutionVictoryCargo* made) {
        return made->init(delegate, host, link);
    });
}

// Only the two arrays and the enemy summary are retained by this class. The map, the delegate and
// the victory link are plain pointers and aren't released here.
KVCombatResolutionVictoryCargo::~KVCombatResolutionVictoryCargo()
{
    SG_SAFE_RELEASE(cargoRows);
    SG_SAFE_RELEASE(resourceRows);
    SG_SAFE_RELEASE(enemySummary);
}

void KVCombatResolutionVictoryCargo::setCargoRows(sg::SGArray* list)
{
    // The new list is retained before the old one is released, so passing in the list already held
    // doesn't destroy it on the way. Null is allowed and leaves no list.
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(cargoRows);
    cargoRows = list;
}

void KVCombatResolutionVictoryCargo::setResourceRows(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(resourceRows);
    resourceRows = list;
}

// Keeps a copy of the last message in notice before the text is moved on to the base class; after
// the move the parameter can no longer be relied on.
void KVCombatResolutionVictoryCargo::showNotice(std::string text)
{
    notice = text;
    KVLayer::showNotice(std::move(text));
}

// Gives -1 when the map has no ship figure or the figure has no ship. init refuses to open in that
// case, so the later database calls can count on a ship being there at the start.
int KVCombatResolutionVictoryCargo::ourShipId()
{
    KVMapShipSprite* own = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    return own != nullptr && own->getShip() != nullptr ? own->getShip()->getId() : -1;
}

// Taken from the pending combat row each time instead of being stored. Gives -1 without such a
// row, which init rules out at the start.
int KVCombatResolutionVictoryCargo::enemyShipId()
{
    KVEGameCombatPendingModel* row = combatDelegate != nullptr ? combatDelegate->getCombatPending() : nullptr;
    return row != nullptr ? row->getCombatShipId() : -1;
}

// Read from the ship figure's summary on every call, so a change to that summary shows at the next
// use. No summary means a capacity of 0, and looting then answers that the hold is full.
int KVCombatResolutionVictoryCargo::ourCapacity()
{
    KVMapShipSprite* own = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    KVEShipComponentModel* summary = own != nullptr ? own->getShipSummary() : nullptr;
    return summary != nullptr ? summary->getHoldsCargo() : 0;
}

// Uses the summary read once in init. If none was found the capacity is 0, and moving cargo to the
// enemy ship is turned down as a full hold.
int KVCombatResolutionVictoryCargo::enemyCapacity() { return enemySummary != nullptr ? enemySummary->getHoldsCargo() : 0; }

// ---- Building ----

bool KVCombatResolutionVictoryCargo::init(KVCombatDelegate* delegate, KVRegionMap* host, KVCombatResoVicDel* link)
{
    // The checks run from left to right: the delegate is tested for null before its pending combat
    // row is asked for.
    if (!KVLayer::init() || delegate == nullptr || host == nullptr || link == nullptr ||
        delegate->getCombatPending() == nullptr) {
        return false;
    }
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    borrowFrom(host, host->getStaticData());
    // These three are stored without a retain, so they must outlive the screen. regionMap has to
    // be set before ourShipId is called below, as it would otherwise answer -1 and the screen
    // would refuse to open.
    regionMap = host;
    combatDelegate = delegate;
    victoryLink = link;
    CCGGameDb* db = getGameDb();
    if (db == nullptr || getGameData() == nullptr || ourShipId() == -1) {
        return false;
    }
    enemySummary = gamedb::readShipSummary(*db, enemyShipId());
    SG_SAFE_RETAIN(enemySummary);
    // Despite its name this isn't a yes or no flag: it holds kEnemyHold or kOurHold, and the rest
    // of the class compares it with those two.
    showEnemyHold = kEnemyHold;
    // An empty list and a row count of 0 are in place before the table is made, because the table
    // asks this object for its cells as soon as it loads.
    setCargoRows(sg::SGArray::create());
    cargoRowCount = 0;

    const int sw = static_cast<int>(getContentSize().width);
    const int sh = static_cast<int>(getContentSize().height);
    // The layout has a floor of 860 by 560. The width less 40 is then split 70 to 30 between the
    // table and the detail panel: on a layer 1050 wide, w is 1040, a is 700 and b is 300.
    const int w = std::max(sw - 10, 860);
    const int h = std::max(sh - 120, 560);
    const int a = static_cast<int>(static_cast<float>(w - 40) * 0.7f);
    const int b = static_cast<int>(static_cast<float>(w - 40) * 0.3f);
    const int half = sw / 2;
    windowSize = sg::SGSize(static_cast<float>(w), static_cast<float>(h));
    lootFrame("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), this, sg::SGPoint(5, 50),
              sg::SGSize(static_cast<float>(w), static_cast<float>(h + 66)));
    lootFrame("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), this, sg::SGPoint(static_cast<float>(a + 34), 96),
              sg::SGSize(static_cast<float>(b), static_cast<float>(h - 56)));
    lootFrame("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), this, sg::SGPoint(24, 96),
              sg::SGSize(static_cast<float>(a), static_cast<float>(h - 56)));
    lootFrame("ui_table5_inner.png", sg::SGRect(0, 0, 0, 0), this, sg::SGPoint(30, 102),
              sg::SGSize(static_cast<float>(a - 12), static_cast<float>(h - 68)));
    tableSize = sg::SGSize(static_cast<float>(a - 18), static_cast<float>(h - 124));
    tablePosition = sg::SGPoint(32, 103);
    detailSize = sg::SGSize(static_cast<float>(b - 48), static_cast<float>(h - 34));
    detailPosition = sg::SGPoint(static_cast<float>(a + 48), 103);

    addMainMenuTrio(false, true, false, menu_selector(KVCombatResolutionVictoryCargo::onShipStatusButton),
                    menu_selector(KVCombatResolutionVictoryCargo::onBackPressed),
                    kitAction(KitAction::ReturnToOrbit), host->keyLabels());
    updateCreditTray(this, sw, getGameData()->getMoney(), gamedb::sumShipCargoCount(*db, ourShipId()), ourCapacity());

    enemyHoldTab = createButtonWithHover("ui_table6_tab_loot_enemy", this,
                                         menu_selector(KVCombatResolutionVictoryCargo::onHoldTab), this,
                                         "Enemy Cargo Hold",
                                         "Browse the enemy's hold to decide if we want to loot any cargo", "");
    ourHoldTab = createButtonWithHover(
        "ui_table6_tab_loot_our", this, menu_selector(KVCombatResolutionVictoryCargo::onHoldTab), this,
        "Our Cargo Hold", "Browse our cargo hold to decide if we want to shift any cargo to the enemy ship", "");
    // The tabs are set up only if both buttons exist, since onHoldTab changes the picture of each
    // whichever one was pressed. Both call the same handler, and the number attached here tells it
    // which hold is wanted.
    if (enemyHoldTab != nullptr && ourHoldTab != nullptr) {
        enemyHoldTab->setUserObject(sg::SGInteger::create(kEnemyHold));
        ourHoldTab->setUserObject(sg::SGInteger::create(kOurHold));
        enemyHoldTab->setNormalImage(sg::SGSprite::createWithSpriteFrameName("ui_table6_tab_loot_enemy_highlight.png"));
        sg::SGMenu* tabs = sg::SGMenu::create(enemyHoldTab, ourHoldTab, nullptr);
        tabs->alignItemsHorizontallyWithPadding(5);
        tabs->setAnchorPoint(sg::SGPoint(0, 0.5f));
        tabs->setPosition(sg::SGPoint(static_cast<float>(half + 8), 35));
        addChild(tabs, 10);
    }
    rowWidth = static_cast<int>(tableSize.width);
    rowHeight = 60;
    sg::SGSize viewSize(tableSize.width, tableSize.height + 118);
    cargoTable = createTableWindow(getContentSize(), this, this, this, sg::SGSize(130, 57), sg::SGSize(130, 57),
                                   sg::SGSize(292, 57), viewSize, "ENEMY CARGO HOLD");
    if (cargoTable == nullptr) {
        return false;
    }
    cargoTable->setPosition(tablePosition);
    // Adds the table only if createTableWindow left it without a parent, as a node can't be added
    // twice.
    if (cargoTable->getParent() == nullptr) {
        addChild(cargoTable, 1);
    }
    cargoTable->reloadData();
    // The container's height right after a reload is kept as the reference that keyReleased hands
    // to scrollByKey, so it's taken again after each reload.
    tableScrollY = static_cast<int>(cargoTable->getContainer()->getPosition().y);
    if (auto* title = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kTitleTag))) {
        title->setString("CARGO HOLD");
    }
    const float titleWidth = lootWidth(getChildByTag(662211));
    // The counters stand at equal distances on both sides of the middle: a title 300 wide puts
    // them 208 away. Without a title node the distance is 58.
    const float counterX = titleWidth * 0.5f + 58;
    // Each count is written at the top of its caption picture, above the
    // picture's words.
    const auto counter = [this, sh](const char* frame, float x) {
        if (sg::SGSprite* s = sg::SGSprite::createWithSpriteFrameName(frame)) {
            s->setAnchorPoint(sg::SGPoint(0.5f, 1));
            s->setPosition(sg::SGPoint(x, static_cast<float>(sh + 2)));
            addChild(s, 100);
        }
        sg::SGLabelBMFont* label = createLabel(" ", 0, -1, "fonts/kv2_body_yellow.fnt");
        if (label != nullptr) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 1));
            label->setPosition(sg::SGPoint(x, static_cast<float>(sh - 2)));
            addChild(label, 100);
        }
        return label;
    };
    ourHoldLabel = counter("ui_table6_header_enemycargo.png", static_cast<float>(half) + counterX);
    enemyHoldLabel = counter("ui_table6_header_ourcargo.png", static_cast<float>(half) - counterX);
    updateHoldCounters();

    const cargotable::Columns columns = cargotable::buildColumns(
        this, tablePosition, tableSize, rowHeight, menu_selector(KVCombatResolutionVictoryCargo::onSortButton),
        menu_selector(KVCombatResolutionVictoryCargo::openFilterBox),
        menu_selector(KVCombatResolutionVictoryCargo::onFilterChosen), cargotable::HeaderLayout::Loot);
    // The header's column positions are kept because the cells are drawn much later, and
    // tableCellAtIndex must line its values up with the same headings.
    priceColumnX = columns.priceX;
    zoneColumnX = columns.demandX;
    legalColumnX = columns.legalX;
    nameColumnWidth = columns.nameWidth;
    nameSortButton = columns.sortName;
    valueSortButton = columns.sortPrice;
    filterButton = columns.filterButton;
    filterBox = columns.filterBox;
    for (int kind = 0; kind < 3; ++kind) {
        filterChoices[kind] = columns.filterChoices[kind];
    }
    emptyLabel = createLabel(kLootEmptyHold, 0, -1, kLootItalicFont);
    if (emptyLabel != nullptr) {
        emptyLabel->setScale(1.2f);
        cargotable::placeEmptyLabel(emptyLabel, tablePosition, tableSize);
        emptyLabel->setVisible(false);
        addChild(emptyLabel);
    }
    // Kind 1 is the setting for which refreshTable hides the mark on the filter button. It's set
    // before the first refresh, which reads it, and that refresh needs the table, the filter
    // button and the empty label built above.
    filterKind = 1;
    refreshTable();
    showCargoDetail(-1);
    return true;
}

// Kinds count from 1 and the array from 0, so kind 3 is filterChoices[2]. Kinds outside 1 to 3
// give null.
sg::SGMenuItemSprite* KVCombatResolutionVictoryCargo::filterChoice(int kind) const
{
    return kind >= 1 && kind <= 3 ? filterChoices[kind - 1] : nullptr;
}

// Counts come fresh from the database, so this must run after an action's writes. A label that
// couldn't be made is skipped.
void KVCombatResolutionVictoryCargo::updateHoldCounters()
{
    CCGGameDb* db = getGameDb();
    if (ourHoldLabel != nullptr) {
        ourHoldLabel->setString(panelText("%d/%d", gamedb::sumShipCargoCount(*db, ourShipId()), ourCapacity()).c_str());
    }
    if (enemyHoldLabel != nullptr) {
        enemyHoldLabel->setString(
            panelText("%d/%d", gamedb::sumShipCargoCount(*db, enemyShipId()), enemyCapacity()).c_str());
    }
}

// ---- Listing ----

KVEShipCargoModel* KVCombatResolutionVictoryCargo::rowAt(int index) const
{
    if (index < 0 || cargoRows == nullptr || static_cast<unsigned>(index) >= cargoRows->count()) {
        return nullptr;
    }
    return dynamic_cast<KVEShipCargoModel*>(cargoRows->objectAtIndex(static_cast<unsigned>(index)));
}

// Rebuilds the list from the database for the hold on show. It empties the detail panel and zeroes
// the unit counts, which is why each caller in this class goes on to call showCargoDetail.
void KVCombatResolutionVictoryCargo::refreshTable()
{
    clearDetailPanel();
    // A sort kind of -1 is replaced before the rows are sorted, so the first listing already has
    // an order and later calls keep the player's choice.
    if (sortKind == -1) {
        sortKind = 3;
    }
    if (filterButton != nullptr) {
        if (sg::SGNode* mark = filterButton->getNormalImage()->getChildByTag(cargotable::kFilterMarkTag)) {
            mark->setVisible(filterKind != 1);
        }
    }
    CCGGameDb* db = getGameDb();
    // Read before the rows are filtered, because the filter looks up each row's resource through
    // resourceAt, which uses this list.
    setResourceRows(gamedb::readResourcesByResources(*db, -1));
    sg::SGArray* read = gamedb::readShipCargos(*db, showEnemyHold == kOurHold ? ourShipId() : enemyShipId());
    // Counted before filtering, so the empty label can tell two cases apart: 0 rows read means an
    // empty hold, while 4 rows read with none shown means the filter hides them.
    const unsigned readCount = read != nullptr ? read->count() : 0;
    std::vector<KVEShipCargoModel*> shown =
        listedCargoRows(read, filterKind, [this](int resourceId) { return resourceAt(resourceId); });
    sortCargoRows(shown, sortKind);
    // The vector holds bare pointers, so the rows go into an array that this class retains.
    // cargoRowCount is set from the same vector before the reload, so the table never asks for
    // more cells than there are rows.
    setCargoRows(cargoRowArray(shown));
    cargoRowCount = static_cast<int>(shown.size());
    // A filter or an action can leave fewer rows than the selection named.
    if (selectedRow >= cargoRowCount) {
        selectedRow = -1;
    }
    cargoTable->reloadData();
    tableScrollY = static_cast<int>(cargoTable->getContainer()->getPosition().y);
    if (emptyLabel != nullptr) {
        if (cargoRowCount == 0) {
            emptyLabel->setString(readCount == 0 ? kLootEmptyHold : "There are no resources under this filter setting.");
            emptyLabel->setVisible(true);
        } else {
            emptyLabel->setVisible(false);
        }
    }
}

// Relies on the resources standing in order of id without gaps: id 7 is read from index 6. Id 0, a
// negative id or one past the end gives null.
KVEResourcesByResourceModel* KVCombatResolutionVictoryCargo::resourceAt(int resourceId) const
{
    const int index = resourceId - 1;
    return resourceRows != nullptr && index >= 0 && static_cast<unsigned>(index) < resourceRows->count()
               ? dynamic_cast<KVEResourcesByResourceModel*>(resourceRows->objectAtIndex(static_cast<unsigned>(index)))
               : nullptr;
}

// ---- Table ----

sg::SGSize KVCombatResolutionVictoryCargo::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(rowWidth), static_cast<float>(rowHeight));
}

unsigned int KVCombatResolutionVictoryCargo::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned int>(cargoRowCount);
}

sg::extension::SGTableViewCell* KVCombatResolutionVictoryCargo::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                                 unsigned int idx)
{
    auto* cell = static_cast<KVCombatResolutionVictoryCargoCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVCombatResolutionVictoryCargoCell::create();
    }
    KVEShipCargoModel* row = rowAt(static_cast<int>(idx));
    // With no row behind the index the cell goes back as it is, without being filled.
    if (row == nullptr) {
        return cell;
    }
    // Only the three column positions are filled in here, as a row needs none of the header's
    // buttons.
    cargotable::Columns columns;
    columns.priceX = priceColumnX;
    columns.demandX = zoneColumnX;
    columns.legalX = legalColumnX;
    cargotable::fillCargoRow(this, cell, columns, rowWidth, rowHeight, row, static_cast<int>(idx) == selectedRow,
                             resourceName(row->getCargoTypeId()));
    return cell;
}

// Tapping the selected row again clears the selection and brings back the panel for no row. The
// table is then reloaded so that the highlight follows selectedRow.
void KVCombatResolutionVictoryCargo::tableCellTouched(sg::extension::SGTableView* table,
                                                      sg::extension::SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    if (index >= cargoRowCount) {
        return;
    }
    if (index == selectedRow) {
        selectedRow = -1;
        showCargoDetail(-1);
        playSoundEffect(1, false);
    } else {
        playSoundEffect(20, false);
        selectedRow = index;
        showCargoDetail(index);
    }
    // Reloading moves the list, so the scroll offset is saved first and put back last.
    // tableScrollY is read in between, while the container still stands where the reload put it,
    // not where the player had scrolled.
    const sg::SGPoint offset = table->getContentOffset();
    table->reloadData();
    tableScrollY = static_cast<int>(table->getContainer()->getPosition().y);
    table->setContentOffset(offset, false);
}

// ---- Tabs, filters and sorting ----

void KVCombatResolutionVictoryCargo::onHoldTab(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    if (item == nullptr) {
        return;
    }
    auto* value = dynamic_cast<sg::SGInteger*>(item->getUserObject());
    // If no number is attached, the hold on show stays as it was and is simply listed again.
    showEnemyHold = value != nullptr ? value->getValue() : showEnemyHold;
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kTitleTag));
    if (showEnemyHold == kOurHold) {
        ourHoldTab->setNormalImage(sg::SGSprite::createWithSpriteFrameName("ui_table6_tab_loot_our_highlight.png"));
        enemyHoldTab->setNormalImage(sg::SGSprite::createWithSpriteFrameName("ui_table6_tab_loot_enemy_normal.png"));
        if (title != nullptr) {
            title->setString("OUR CARGO HOLD");
        }
    } else if (showEnemyHold == kEnemyHold) {
        ourHoldTab->setNormalImage(sg::SGSprite::createWithSpriteFrameName("ui_table6_tab_loot_our_normal.png"));
        enemyHoldTab->setNormalImage(sg::SGSprite::createWithSpriteFrameName("ui_table6_tab_loot_enemy_highlight.png"));
        if (title != nullptr) {
            title->setString("ENEMY CARGO HOLD");
        }
    }
    // Cleared before the refresh: the index belonged to the other hold's list and would otherwise
    // highlight an unrelated row there.
    selectedRow = -1;
    refreshTable();
    showCargoDetail(-1);
}

void KVCombatResolutionVictoryCargo::openFilterBox(sg::SGObject*)
{
    if (filterBox != nullptr) {
        filterBox->setVisible(true);
    }
}

// The box closes whatever was pressed, but the filter changes only if the sender carries a number.
void KVCombatResolutionVictoryCargo::onFilterChosen(sg::SGObject* sender)
{
    if (filterBox != nullptr) {
        filterBox->setVisible(false);
    }
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value == nullptr) {
        return;
    }
    filterKind = value->getValue();
    refreshTable();
    showCargoDetail(selectedRow);
}

void KVCombatResolutionVictoryCargo::applySort(int column)
{
    // toggleSort is given just the two sort buttons and the present kind, and the kind it returns
    // is used for the refresh that follows.
    cargotable::Columns columns;
    columns.sortName = nameSortButton;
    columns.sortPrice = valueSortButton;
    sortKind = cargotable::toggleSort(columns, sortKind, column);
    refreshTable();
    showCargoDetail(selectedRow);
}

void KVCombatResolutionVictoryCargo::onSortButton(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value != nullptr) {
        applySort(value->getValue());
    }
}

// ---- Detail panel ----

void KVCombatResolutionVictoryCargo::clearDetailPanel()
{
    if (detailContent != nullptr) {
        detailContent->removeAllChildrenWithCleanup(true);
    }
    moveUnitsLabel = nullptr;
    dumpUnitsLabel = nullptr;
    moveValueLabel = nullptr;
    dumpValueLabel = nullptr;
    moveUnits = 0;
    dumpUnits = 0;
}

void KVCombatResolutionVictoryCargo::placeDetail(KVELinearLayer* layout)
{
    const sg::SGSize view(detailSize.width + 50, detailSize.height - 30);
    placeStackInScrollView(detailContent, layout, detailPosition, view, view.width, kLootControlPriority);
}

// Builds the right-hand panel for a row, or for none when the index is -1 or out of range. With no
// row, the enemy hold offers Claim All if it lists anything, while our own hold or an empty list
// leaves the panel blank.
void KVCombatResolutionVictoryCargo::showCargoDetail(int rowIndex)
{
    clearDetailPanel();
    const float w = detailSize.width;
    KVELinearLayer* layout = KVELinearLayer::create();
    const auto text = [this, w, layout](const std::string& s, const char* font) {
        if (sg::SGLabelBMFont* l = createLabel(s.c_str(), w, -1, font)) {
            layout->addNode(l);
        }
    };
    KVEShipCargoModel* row = rowAt(rowIndex);
    if (row == nullptr) {
        if (showEnemyHold != kEnemyHold || cargoRowCount <= 0) {
            return;
        }
        text("Claim All", kLootTitleFont);
        text("Loot all cargo from the enemy hold, starting with the highest value goods?", kLootBlueFont);
        if (sg::SGNode* bar = createMiniGameBar(static_cast<int>(w), this,
                                                menu_selector(KVCombatResolutionVictoryCargo::onClaimAll), -1, 2,
                                                "btn_text_claimall", "Claim All Cargo",
                                                "Loot everything we can from the enemy cargo hold, starting with the "
                                                "highest value goods.",
                                                "")) {
            layout->addNode(bar);
        }
        placeDetail(layout);
        return;
    }
    const int id = row->getCargoTypeId();
    const int price = resourceBasePrice(id);
    text(resourceName(id), kLootTitleFont);
    const auto captionRow = [this, w, layout](const char* caption, const std::string& value) {
        if (sg::SGNode* r = createCaptionValueRow(caption, value.c_str(), w, -1, 0)) {
            layout->addNode(r);
        }
    };
    const auto framedText = [this, w, layout](const std::string& s, int frame, const std::string& icon) {
        if (sg::SGNode* block = createTextBlock(s.c_str(), w, -1, kLootWhiteFont, frame, icon)) {
            layout->addNode(block);
        }
    };
    captionRow("Legality:", std::to_string(row->getLegal()));
    // A permit of 0 means none is needed, so the caption and the hint are left out.
    if (row->getPermit() > 0) {
        captionRow("Permit:", panelText("%s's (Rank %d)", traderRankTitle(row->getPermit()), row->getPermit()));
        text("If we lack the required permit, we will need to seek out a Black Market or Indie world.", kLootBlueFont);
    }
    if (row->getLegal() <= 5) {
        text(panelText("Unless we can find a world with Trade Law %d or lower, we will need to seek out a Black Market.",
                       row->getLegal()),
             kLootBlueFont);
    }
    framedText(cargoDemandText(resourceAt(id), id), 1, "icon_prop_trade.png");

    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = regionMap->getShipFigure();
    // Room in our hold is worked out from the ship figure's running total, and room in the enemy's
    // from the database. That total must therefore be kept in step by the methods that load or
    // unload our ship, or the slider would offer the wrong amount.
    const int free = showEnemyHold == kEnemyHold ? ourCapacity() - own->getCargoTotal()
                                                 : enemyCapacity() - gamedb::sumShipCargoCount(*db, enemyShipId());
    const int count = std::max(row->getCargoCount(), 0);
    // Negative room, from a hold above its capacity, counts as none. With 20 units in the row and
    // room for 12, the move block starts at 12 and the dump block at 20.
    const int allowed = std::min(count, std::max(free, 0));
    const auto block = [&](bool move) {
        const int units = move ? allowed : count;
        sg::SGNode* node = sg::SGNode::create();
        node->setContentSize(sg::SGSize(w, 96));
        if (sg::extension::SGControlSlider* slider =
                createSlider(units, 0, 0, count, move ? allowed : count, kSliderTag)) {
            slider->setPosition(sg::SGPoint(w / 2, 40));
            slider->setTouchPriority(kLootControlPriority);
            slider->addTargetWithActionForControlEvents(
                this,
                move ? sgcontrol_selector(KVCombatResolutionVictoryCargo::onMoveUnitsChanged)
                     : sgcontrol_selector(KVCombatResolutionVictoryCargo::onDumpUnitsChanged),
                sg::extension::kSGControlEventValueChanged);
            // The two blocks use different tags, so each slider can be found on its own.
            node->addChild(slider, 1, move ? kSliderTag : kSliderTag + 1);
        }
        sg::SGLabelBMFont* unitsLabel = createLabel(cargotable::unitsText(units, true).c_str(), 0, 100, kLootYellowFont);
        if (unitsLabel != nullptr) {
            unitsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
            unitsLabel->setPosition(sg::SGPoint(w / 2, 0));
            node->addChild(unitsLabel);
        }
        const char* title = !move                          ? "DUMP CARGO"
                            : showEnemyHold == kEnemyHold ? "LOOT THIS CARGO"
                                                          : "MOVE CARGO INTO ENEMY HOLD";
        if (sg::SGLabelBMFont* caption = createLabel(title, 0, 100, kLootTitleFont)) {
            caption->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            caption->setPosition(sg::SGPoint(w / 2, 81));
            node->addChild(caption);
        }
        layout->addNode(node);
        if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
            layout->addNode(spacer);
        }
        sg::SGLabelBMFont* valueLabel = nullptr;
        if (auto* holder = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_stash_putget_holder.png",
                                                                                   sg::SGRect(125, 25, 5, 10))) {
            holder->setContentSize(sg::SGSize(w + 20, holder->getContentSize().height));
            const std::string value = move ? std::string(formatMoney(units * price))
                                           : panelText("Dump %s", formatMoney(units * price));
            valueLabel = createLabel(value.c_str(), 0, 100, kLootYellowFont);
            if (valueLabel != nullptr) {
                valueLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
                valueLabel->setPosition(sg::SGPoint(w + 20 - 168, 34));
                holder->addChild(valueLabel);
            }
            sg::SGMenuItemSprite* button =
                move ? createButton(showEnemyHold == kEnemyHold ? "btn_loot" : "btn_transfer", this,
                                    menu_selector(KVCombatResolutionVictoryCargo::transferCargo))
                     : createButtonWithHover("btn_dump", this, menu_selector(KVCombatResolutionVictoryCargo::dumpCargo),
                                             this, "Dump Cargo",
                                             "Venting this cargo out the airlock will make it disappear permanently",
                                             "");
            if (button != nullptr) {
                sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
                menu->alignItemsHorizontallyWithPadding(15);
                menu->setTouchPriority(kLootControlPriority);
                menu->setPosition(sg::SGPoint(w - 57, 30));
                holder->addChild(menu);
            }
            layout->addNode(holder);
        }
        if (move) {
            // Between the loot bar and the dump block; the dump bar runs
            // straight into the description.
            if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
                layout->addNode(spacer);
            }
            // The starting amount is stored along with the labels, so pressing the button without
            // touching the slider acts on the number shown.
            moveUnits = units;
            moveUnitsLabel = unitsLabel;
            moveValueLabel = valueLabel;
        } else {
            dumpUnits = units;
            dumpUnitsLabel = unitsLabel;
            dumpValueLabel = valueLabel;
        }
    };
    // The move block comes first and sets only the move fields; the second call sets only the dump
    // fields. Both capture the locals above by reference, so they have to run before this method
    // returns.
    block(true);
    block(false);
    framedText(resourceDescription(id), 2, "");
    placeDetail(layout);
}

void KVCombatResolutionVictoryCargo::onMoveUnitsChanged(sg::SGObject* sender, unsigned int)
{
    const int units = cargotable::followQuantitySlider(sender, rowAt(selectedRow), moveUnitsLabel, moveValueLabel, "%s");
    // A negative answer means there's no usable number, and the last good one is kept.
    if (units >= 0) {
        moveUnits = units;
    }
}

void KVCombatResolutionVictoryCargo::onDumpUnitsChanged(sg::SGObject* sender, unsigned int)
{
    const int units =
        cargotable::followQuantitySlider(sender, rowAt(selectedRow), dumpUnitsLabel, dumpValueLabel, "Dump %s");
    if (units >= 0) {
        dumpUnits = units;
    }
}

// ---- Actions ----

void KVCombatResolutionVictoryCargo::lootBookkeeping(KVEShipCargoModel* row, int units)
{
    const int stolen = victoryLink->takeLoot(units);
    // The victory screen's answer decides the rest: for 0 or less there's no score, no loss of
    // reputation and no result line.
    if (stolen <= 0) {
        return;
    }
    CCGGameDb* db = getGameDb();
    if (KVEGameScoreModel* score = gamedb::readGameScore(*db, kLootStolenScore)) {
        score->setScoreValue(score->getScoreValue() + stolen);
        gamedb::saveGameScore(*db, score);
        // Comes after the save, so the raised value is already stored when the map applies the
        // row.
        regionMap->applyBlockCode(score);
    }
    const int aiType = combatDelegate->getCombatPending()->getAiType();
    const int type = row->getCargoTypeId();
    // Reputation is lost at most once, as the flag sits on the victory link and this class never
    // clears it; a claim over five rows charges just the first that qualifies. Cargo types 1 and 2
    // are exempt, as is anything from a captain of kind 3. For kind 2, goods with a permit above 0
    // are exempt, while goods with a permit of 0 still count.
    if (!victoryLink->isRepLossApplied() && type != 1 && type != 2 && aiType != 3 &&
        !(aiType == 2 && row->getPermit() > 0)) {
        victoryLink->loseReputation(1 + randomBelow(6));
        victoryLink->setRepLossApplied(true);
    }
    KVEGenericTableItem* line = KVEGenericTableItem::create();
    line->setTitle("Cargo Looted");
    line->setBody(panelText("We have stolen %d units of %s.", units, resourceName(type)));
    line->setIcon("clist_result_loot.png");
    line->setValue1(1);
    line->setValue2(1);
    line->setStyle(1);
    victoryLink->addResultRow(line);
}

// Common ending of the move, claim and dump actions, called once their writes are done. The
// selection is dropped before the refresh, because the row may be gone and its index may now name
// another one.
void KVCombatResolutionVictoryCargo::afterAction(bool creditTray)
{
    updateHoldCounters();
    selectedRow = -1;
    refreshTable();
    showCargoDetail(-1);
    if (creditTray) {
        updateCreditTray(this, static_cast<int>(getContentSize().width), getGameData()->getMoney(),
                         gamedb::sumShipCargoCount(*getGameDb(), ourShipId()), ourCapacity());
    }
}

void KVCombatResolutionVictoryCargo::transferCargo(sg::SGObject*)
{
    KVEShipCargoModel* row = rowAt(selectedRow);
    if (row == nullptr) {
        return;
    }
    // Reached when the slider stands at 0, which is also where it starts if the receiving hold has
    // no room.
    if (moveUnits <= 0) {
        showNotice("No orders were given to move cargo.");
        return;
    }
    CCGGameDb* db = getGameDb();
    const bool looting = showEnemyHold == kEnemyHold;
    const int toShip = looting ? ourShipId() : enemyShipId();
    const int capacity = looting ? ourCapacity() : enemyCapacity();
    // Room is summed anew from the database instead of being taken from the panel, which worked it
    // out when the row was selected.
    const int free = capacity - gamedb::sumShipCargoCount(*db, toShip);
    if (free <= 0) {
        showNotice("Cargo hold full.");
        return;
    }
    // Held to the room the hold has now and to the row's own units.
    const int units = std::min({moveUnits, free, row->getCargoCount()});
    if (units <= 0) {
        showNotice("No orders were given to move cargo.");
        return;
    }
    // The units leave one hold and reach the other in one step.
    gamedb::runUnderSavepoint(*db->getDb(), "loot_cargo", [&] {
        lootMoveUnits(db, row, units, toShip);
        lootTakeUnits(db, row, units);
        // Only cargo taken from the enemy is booked as stolen; giving our own away leaves score,
        // reputation and result lines alone.
        if (looting) {
            lootBookkeeping(row, units);
        }
    });
    // The ship figure's total isn't part of the database step, so it's adjusted by hand: up by the
    // units looted, down by the units handed over.
    regionMap->getShipFigure()->addToTally(looting ? units : -units);
    afterAction(true);
}

// Works on cargoRows, the list as filtered, so rows hidden by the filter stay with the enemy. The
// pointers collected here belong to that array, which is replaced only in afterAction, once the
// loop is done.
void KVCombatResolutionVictoryCargo::onClaimAll(sg::SGObject*)
{
    if (showEnemyHold != kEnemyHold || cargoRows == nullptr) {
        return;
    }
    std::vector<KVEShipCargoModel*> rows;
    for (unsigned i = 0; i < cargoRows->count(); ++i) {
        if (auto* row = dynamic_cast<KVEShipCargoModel*>(cargoRows->objectAtIndex(i))) {
            rows.push_back(row);
        }
    }
    // Sorted by value whatever order the table shows, so that limited room goes to the most
    // valuable rows first.
    std::sort(rows.begin(), rows.end(), compareCargoByValueDesc);
    CCGGameDb* db = getGameDb();
    const int ours = ourShipId();
    bool full = false;
    // Every row claimed is one step.
    KVESavepoint claiming(*db->getDb(), "loot_all");
    for (KVEShipCargoModel* row : rows) {
        // A row of no units has nothing to take and no unit cost.
        if (full || row->getCargoCount() <= 0) {
            continue;
        }
        // Summed again for each row, as the rows before it have already filled part of the hold.
        // With room for 10 and rows of 6, 8 and 5 units, the loop takes 6, then 4 of the 8, then
        // finds no room and sets full.
        const int free = ourCapacity() - gamedb::sumShipCargoCount(*db, ours);
        if (free <= 0) {
            full = true;
            continue;
        }
        const int units = std::min(row->getCargoCount(), free);
        lootMoveUnits(db, row, units, ours);
        regionMap->getShipFigure()->addToTally(units);
        lootTakeUnits(db, row, units);
        lootBookkeeping(row, units);
    }
    // Released only after the last row, so the whole claim stands as a single step. The notice and
    // the redraw follow it.
    claiming.release();
    if (full) {
        showNotice("Cargo hold full.");
    }
    afterAction(true);
}

void KVCombatResolutionVictoryCargo::dumpCargo(sg::SGObject*)
{
    KVEShipCargoModel* row = rowAt(selectedRow);
    if (row == nullptr) {
        return;
    }
    if (dumpUnits <= 0) {
        showNotice("No orders were given to dump cargo.");
        return;
    }
    const int units = std::min(dumpUnits, row->getCargoCount());
    // The running total covers our ship alone, so venting the enemy's cargo doesn't touch it.
    if (showEnemyHold == kOurHold) {
        regionMap->getShipFigure()->addToTally(-units);
    }
    gamedb::runUnderSavepoint(*getGameDb()->getDb(), "loot_dump",
                              [this, row, units] { lootTakeUnits(getGameDb(), row, units); });
    // A dump doesn't go through lootBookkeeping, so the victory screen is told directly to rebuild
    // its orders from the changed holds.
    victoryLink->refreshOrders();
    afterAction(true);
}

// ---- Navigation and keys ----

void KVCombatResolutionVictoryCargo::onShipStatusButton(sg::SGObject*)
{
    if (regionMap != nullptr) {
        regionMap->openShipStatus();
    }
}

// The on-screen button shares the key's way out and adds only the sound.
void KVCombatResolutionVictoryCargo::onBackPressed(sg::SGObject*)
{
    playSoundEffect(1, false);
    keyBackClicked();
}

void KVCombatResolutionVictoryCargo::keyBackClicked()
{
    // Input goes off before the scene is popped, so another press during the fade can't pop a
    // second one.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kCloseFade);
}

// Passes tableScrollY, the position noted at the last reload, along with the table to be moved.
void KVCombatResolutionVictoryCargo::keyReleased(int keyCode) { scrollByKey(keyCode, cargoTable, tableScrollY, -1); }

// Keys are switched on only when the fade in is over and off again as soon as the fade out begins,
// so a key press can't act on the screen halfway through a change of scene.
void KVCombatResolutionVictoryCargo::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVCombatResolutionVictoryCargo::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}
