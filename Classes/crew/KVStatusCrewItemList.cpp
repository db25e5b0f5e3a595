/*
 * Runs a scrolling item list in one of four modes: equipping a first or second slot, buying from a
 * dealer, or selling from the stores. initList loads the rows and builds the panel, while a
 * dealer's rows come later through loadStock. A touched row is equipped at once, but a purchase or
 * sale waits for the answer of a modal box, with selectedIndex holding the row in between. Changes
 * are written under a savepoint, and the parent screen hears the outcome through report. The
 * item's id, price, level and counts are reached through calls such as idOf and costOf, so the
 * flow here does not depend on the kind of item.
 */
#include "crew/KVStatusCrewItemList.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "base/SGArray.h"
#include "crew/KVStatusCrewDetailDelegate.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVMoneyTexts.h"
#include "services/KVSoundEffects.h"

namespace {

constexpr int kItemListClosePriority = -1024;

// Fills a format that may take up to two %s, the item's name first and the price second. Text
// beyond 511 characters is cut off, not written past the buffer.
std::string itemListText(const char* format, const std::string& a, const std::string& b)
{
    char text[512];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

}  // namespace

KVStatusCrewItemListCell* KVStatusCrewItemListCell::create()
{
    auto* cell = new KVStatusCrewItemListCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

KVStatusCrewItemList::~KVStatusCrewItemList()
{
    // Null in place of the old value makes retainMember let go of the array and the character.
    retainMember(items, static_cast<sg::SGArray*>(nullptr));
    retainMember(character, static_cast<KVEGameCharacterModel*>(nullptr));
}

void KVStatusCrewItemList::setCharacter(KVEGameCharacterModel* model) { retainMember(character, model); }

// memberId counts in the two equip modes and group when buying; otherwise they are ignored. A null
// map fails in any mode, and an unknown crew member fails when equipping.
bool KVStatusCrewItemList::initList(int listMode, int memberId, int group, KVRegionMap* map)
{
    if (!sg::SGLayer::init() || map == nullptr) {
        return false;
    }
    const sg::SGSize size = getContentSize();
    layerHeight = static_cast<int>(size.height);
    layerWidth = static_cast<int>(size.width);
    borrowFrom(map, map->getStaticData());
    mode = listMode;
    title = titleOf(mode);
    if (mode == kModeEquipFirst || mode == kModeEquipSecond) {
        characterId = memberId;
        CCGGameDb* db = getGameDb();
        KVEGameCharacterModel* member = db != nullptr ? gamedb::readGameCharacter(*db, memberId) : nullptr;
        // A model with id -1 stands for a crew member that was not found, just like null.
        if (member == nullptr || member->getId() == -1) {
            sg::SGLog("The equipment list has no crew member %d", memberId);
            return false;
        }
        // The summed job skills are put into the model before loadCrewEquipment receives it.
        member->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, member->getId()));
        if (getDataDb() != nullptr) {
            loadCrewEquipment(member, getDataDb());
        }
        setCharacter(member);
    } else if (mode == kModeBuy) {
        dealerGroup = group;
    }
    // A dealer's list stands with its table centred in the window.
    x0 = (mode == kModeBuy || mode == kModeSell) ? (layerWidth - 658) / 2 : 0;
    retainMember(items, sg::SGArray::create());
    // The rows come before the panel, because building the table and the empty message reads
    // count.
    fillItems();
    buildPanel();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

// The rows of the list's mode, read afresh from the save and the data.
void KVStatusCrewItemList::fillItems()
{
    // The array is emptied, not replaced, so the list keeps the same retained object through each
    // refill.
    items->removeAllObjects();
    sg::SGArray* read = sg::SGArray::create();
    switch (mode) {
    case kModeEquipFirst:
    case kModeEquipSecond:
        // The character's stores come first and the locker items are appended after them.
        readOwned(read, true);
        readLockerItems(read);
        break;
    case kModeSell: {
        readOwned(read, false);
        // The sell list shows the stores' order reversed.
        for (int i = static_cast<int>(read->count()) - 1; i >= 0; --i) {
            items->addObject(read->objectAtIndex(static_cast<unsigned>(i)));
        }
        // The rows are already in items, so read is emptied to keep the common loop below from
        // adding them a second time. With stores A, B, C the list shows C, B, A.
        read->removeAllObjects();
        break;
    }
    default: break;
    }
    for (unsigned i = 0; i < read->count(); ++i) {
        items->addObject(read->objectAtIndex(i));
    }
    // The table asks for its length through count, so it must be brought up to date after each
    // change of items.
    count = static_cast<int>(items->count());
    itemsReloaded();
}

void KVStatusCrewItemList::loadStock()
{
    // In buy mode initList leaves the list empty, and this fills it. dealerLevel has to be right
    // before the call, because availability is fixed here for each row. In other modes it just
    // recounts and redraws.
    if (mode == kModeBuy) {
        items->removeAllObjects();
        readStock(items);
        for (unsigned i = 0; i < items->count(); ++i) {
            sg::SGObject* item = items->objectAtIndex(i);
            setOwned(item, countPieces(idOf(item)));
            // An item of the dealer's own level is available: at dealer level 3, items of level 3
            // can be bought and those of level 4 cannot.
            setAvailable(item, dealerLevel >= levelOf(item));
        }
        itemsReloaded();
    }
    count = static_cast<int>(items->count());
    reloadKeepingOffset(false);
}

void KVStatusCrewItemList::buildPanel()
{
    const float H = static_cast<float>(layerHeight);
    const float X = static_cast<float>(x0);
    // Adds one stretched frame placed by its lower left corner. If the frame cannot be made,
    // nothing is added and the rest of the panel still appears.
    auto nine = [this](const char* frame, sg::SGRect insets, sg::SGPoint at, sg::SGSize size, int z) {
        auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets);
        if (s != nullptr) {
            s->setAnchorPoint(sg::SGPoint(0, 0));
            s->setPosition(at);
            s->setContentSize(size);
            addChild(s, z);
        }
        return s;
    };
    // The list is both the source of the cells and the receiver of their touches. The table leaves
    // 220 for title and edges, so a layer 768 high gets 548, and a very low layer still gets a
    // height of 1.
    tableView = createTableView(this, sg::SGSize(kTableWidth, std::max(H - 220, 1.0f)), this);
    tableView->setPosition(sg::SGPoint(X + 26, 60));
    tableView->setTouchPriority(tableTouchPriority());
    addChild(tableView, tableDepth());
    tableView->reloadData();
    // Keeps the offset the table has straight after loading, which keyReleased later passes on for
    // scrolling.
    containerY = tableView->getContentOffset().y;

    nine("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(X, 0), sg::SGSize(704, H - 134), 0);
    if (auto* top = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table4_top.png",
                                                                             sg::SGRect(193, 30, 5, 10))) {
        top->setAnchorPoint(sg::SGPoint(0, 0));
        top->setPosition(sg::SGPoint(X + 3, H - 164));
        top->setContentSize(sg::SGSize(710, top->getContentSize().height));
        addChild(top, 0);
    }
    sg::SGLabelBMFont* titleLabel = createLabel(title.c_str(), 0, kTitleTag, "fonts/font_kv2_table4_title.fnt");
    float titleWidth = 0;
    if (titleLabel != nullptr) {
        // Centred on its plate, which grows with it both ways.
        titleLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        titleLabel->setPosition(sg::SGPoint(X + 352, H - 118));
        addChild(titleLabel, 5);
        titleWidth = titleLabel->getContentSize().width;
    }
    if (auto* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table4_titlebox.png",
                                                                             sg::SGRect(100, 30, 50, 10))) {
        box->setAnchorPoint(sg::SGPoint(0.5f, 0));
        box->setPosition(sg::SGPoint(X + 352, H - 154));
        // The plate is 50 wider than the title on each side but at least 273: a title of 200 gives
        // 300, one of 150 stays at 273. Without a label the width is 0 and the minimum applies.
        box->setContentSize(sg::SGSize(std::max(titleWidth + 100, 273.0f), box->getContentSize().height));
        addChild(box, 0);
    }
    nine("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(X + 24, 56), sg::SGSize(666, H - 230), 0);
    sg::SGMenuItemSprite* close =
        createButton("btn_closemodal", this, menu_selector(KVStatusCrewItemList::closeList));
    sg::SGMenu* closeMenu = sg::SGMenu::create(close, nullptr);
    closeMenu->setPosition(sg::SGPoint(X + 682, H - 130));
    closeMenu->setTouchPriority(kItemListClosePriority);
    addChild(closeMenu, 5);
    showEmptyMessage();
}

void KVStatusCrewItemList::showEmptyMessage()
{
    // The old label goes first, so repeated reloads do not stack messages and a list that has
    // gained rows loses its message.
    removeChildByTag(kEmptyTag, true);
    const std::string text = count == 0 ? emptyText() : std::string();
    if (text.empty()) {
        return;
    }
    if (sg::SGLabelBMFont* label = createLabel(text.c_str(), 400, kEmptyTag, "fonts/kv2_body_small_blue.fnt")) {
        // Centred on the table, so that its wrapped width stays on the panel.
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        // 329 is half of 658. With x0 at 311 the message is centred at 640, the middle of a window
        // 1280 wide.
        label->setPosition(sg::SGPoint(static_cast<float>(x0 + 329), static_cast<float>(layerHeight / 2)));
        addChild(label, 3);
    }
}

// The one place where an index is checked against the rows. A selectedIndex of -1 gives null here,
// which the callers treat as nothing to do.
sg::SGObject* KVStatusCrewItemList::itemAt(int index) const
{
    if (items == nullptr || index < 0 || index >= static_cast<int>(items->count())) {
        return nullptr;
    }
    return items->objectAtIndex(static_cast<unsigned>(index));
}

int KVStatusCrewItemList::itemIdAt(int index) const
{
    sg::SGObject* item = itemAt(index);
    return item != nullptr ? idOf(item) : -1;
}

int KVStatusCrewItemList::ownedCountAt(int index) const
{
    sg::SGObject* item = itemAt(index);
    return item != nullptr ? ownedOf(item) : 0;
}

bool KVStatusCrewItemList::availableAt(int index) const
{
    sg::SGObject* item = itemAt(index);
    return item != nullptr && availableOf(item);
}

int KVStatusCrewItemList::money() const
{
    // The cast lets this const method use getGameData. Without game data the money counts as 0.
    auto* self = const_cast<KVStatusCrewItemList*>(this);
    KV2GameDataModel* data = self->getGameData();
    return data != nullptr ? data->getMoney() : 0;
}

void KVStatusCrewItemList::report(int code)
{
    // The value sent along is -1 for each report; the code carries the meaning. On the equipment
    // sheet screenHook passes it to onChildResult.
    if (parentScreen != nullptr) {
        parentScreen->screenHook(code, -1);
    }
}

void KVStatusCrewItemList::reloadKeepingOffset(bool keepOffset)
{
    if (tableView == nullptr) {
        return;
    }
    // The offset is taken before the reload, which may move the table, and is put back afterwards
    // on request. A purchase keeps it, because the number of rows stays the same.
    const sg::SGPoint offset = tableView->getContentOffset();
    tableView->reloadData();
    containerY = tableView->getContentOffset().y;
    if (keepOffset) {
        tableView->setContentOffset(offset, false);
    }
    showEmptyMessage();
}

// ---- the table ----

sg::SGSize KVStatusCrewItemList::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(kTableWidth, kRowHeight);
}

unsigned int KVStatusCrewItemList::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned>(std::max(count, 0));
}

sg::extension::SGTableViewCell* KVStatusCrewItemList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                       unsigned int idx)
{
    // The cast relies on this table being filled with cells made here, so a reused cell has the
    // right type.
    auto* cell = static_cast<KVStatusCrewItemListCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVStatusCrewItemListCell::create();
    }
    // A reused cell still carries the drawing of its earlier row, which has to go before the new
    // one is drawn.
    cell->removeAllChildrenWithCleanup(true);
    if (itemAt(static_cast<int>(idx)) != nullptr) {
        drawRow(cell, static_cast<int>(idx));
    }
    return cell;
}

void KVStatusCrewItemList::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (cell != nullptr) {
        touchRow(static_cast<int>(cell->getIdx()));
    }
}

void KVStatusCrewItemList::touchRow(int index)
{
    sg::SGObject* item = itemAt(index);
    if (item == nullptr) {
        return;
    }
    // The modal box answers later and without an index, so the row is remembered for
    // modalBoxClosed.
    selectedIndex = index;
    playSoundEffect(20, false);
    switch (mode) {
    case kModeBuy:
        // The dealer's level is tested before the money, so an item that fails both is reported as
        // beyond the level.
        if (dealerLevel < levelOf(item)) {
            report(kBeyondLevel);
            return;
        }
        if (money() < costOf(item)) {
            report(kTooLittleMoney);
            return;
        }
        report(kConfirmOpened);
        showModalBox(kPurchaseBox, {"btn_purchase", "btn_cancel", ""}, "Purchase " + nameOf(item),
                     itemListText(purchaseText().c_str(), nameOf(item), formatMoney(costOf(item))), "", this);
        break;
    case kModeSell:
        report(kConfirmOpened);
        // The offer is 60 percent of the cost, with the fraction cut off: 1000 gives 600 and 99
        // gives 59. sellItem works the price out again with the same formula, so the two must
        // change together.
        showModalBox(kSaleBox, {"btn_sell", "btn_cancel", ""}, "Sell " + nameOf(item),
                     itemListText("We can sell the %s for %s. Once sold, it will permanently leave our possession.",
                                  nameOf(item), formatMoney(static_cast<int>(costOf(item) * 0.6))),
                     "", this);
        break;
    case kModeEquipFirst:
    case kModeEquipSecond: equipItem(index); break;
    default: break;
    }
}

void KVStatusCrewItemList::modalBoxClosed(int tag, int answer)
{
    // Answer 1 is the first button, which confirms, and 2 the second, which cancels; -1 is treated
    // as a cancel too. Any other answer leaves the selection as it was.
    if (answer == -1 || answer == 2) {
        selectedIndex = -1;
        return;
    }
    if (answer != 1) {
        return;
    }
    if (tag == kPurchaseBox) {
        purchaseItem(selectedIndex);
    } else if (tag == kSaleBox) {
        sellItem(selectedIndex);
    }
}

// Saves the new piece and the reduced money together, and updates the row afterwards. It returns
// true just when the purchase was saved.
bool KVStatusCrewItemList::purchaseItem(int index)
{
    sg::SGObject* item = itemAt(index);
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* data = getGameData();
    if (item == nullptr || mode != kModeBuy || db == nullptr || data == nullptr) {
        return false;
    }
    // The button was built with the money of its time: ask again now.
    if (dealerLevel < levelOf(item)) {
        report(kBeyondLevel);
        return false;
    }
    const int cost = costOf(item);
    const int before = data->getMoney();
    if (before < cost) {
        report(kTooLittleMoney);
        return false;
    }
    // Input stays off during the save, so a second touch cannot start another purchase. Each way
    // out from here has to turn it on again.
    setInputEnabled(false);
    try {
        // The piece and the payment belong together: the savepoint is released after both are
        // written, so an exception in either keeps both from being accepted.
        KVESavepoint savepoint(*db->getDb(), "item_list_purchase");
        insertPiece(idOf(item));
        data->setMoney(std::max(before - cost, 0));
        db->updateGameData(data);
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("The purchase of item %d failed: %s", idOf(item), e.what());
        tellRefusal("The purchase could not be saved.", e);
        setInputEnabled(true);
        return false;
    }
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    // The count on the row is raised by hand after a successful save, which spares a fresh read of
    // the stock.
    setOwned(item, ownedOf(item) + 1);
    reloadKeepingOffset(true);
    report(kPurchased);
    setInputEnabled(true);
    return true;
}

bool KVStatusCrewItemList::sellItem(int index)
{
    sg::SGObject* item = itemAt(index);
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* data = getGameData();
    if (item == nullptr || mode != kModeSell || db == nullptr || data == nullptr) {
        return false;
    }
    const int price = static_cast<int>(costOf(item) * 0.6);
    const int before = data->getMoney();
    setInputEnabled(false);
    int gone = 0;
    try {
        KVESavepoint savepoint(*db->getDb(), "item_list_sale");
        gone = deletePieces(idOf(item), 1);
        // Money is paid when exactly one piece was really deleted. With any other number the
        // savepoint is left unreleased and the game data is not touched.
        if (gone == 1) {
            data->setMoney(std::max(before + price, 0));
            db->updateGameData(data);
            savepoint.release();
        }
    } catch (const std::exception& e) {
        sg::SGLog("The sale of item %d failed: %s", idOf(item), e.what());
        tellRefusal("The sale could not be saved.", e);
        setInputEnabled(true);
        return false;
    }
    if (gone != 1) {
        // The piece left the stores some other way: show the stores as they are.
        sg::SGLog("Item %d was no longer in the stores to sell", idOf(item));
        showNotice("That item is no longer in our stores.");
        selectedIndex = -1;
        // The rows no longer match the stores, so they are read again in full instead of adjusting
        // one count.
        fillItems();
        reloadKeepingOffset(false);
        setInputEnabled(true);
        return false;
    }
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    // With 3 owned the row stays and shows 2; with the last one sold the row itself goes. count
    // must follow the removal before the reload, or the table would ask for one row too many.
    if (ownedOf(item) > 1) {
        setOwned(item, ownedOf(item) - 1);
    } else {
        items->removeObjectAtIndex(static_cast<unsigned>(index));
        itemRemoved(index);
        count = static_cast<int>(items->count());
    }
    selectedIndex = -1;
    reloadKeepingOffset(false);
    report(kSold);
    setInputEnabled(true);
    return true;
}

// Puts the item on the character of the list, saves it and closes the list. On a refusal or a
// failed save the list stays open for another choice.
bool KVStatusCrewItemList::equipItem(int index)
{
    sg::SGObject* item = itemAt(index);
    CCGGameDb* db = getGameDb();
    if (item == nullptr || character == nullptr || db == nullptr ||
        (mode != kModeEquipFirst && mode != kModeEquipSecond)) {
        return false;
    }
    // An empty text means that the item may be worn; otherwise the text is the reason shown to the
    // player.
    const std::string refusal = equipRefusal(item);
    if (!refusal.empty()) {
        showRefusal(refusal);
        return false;
    }
    int code = 0;
    try {
        KVESavepoint savepoint(*db->getDb(), "item_list_equip");
        // putOn changes the character and gives the code for the parent. It must run before
        // updateCharacterGear, which writes the character as it then stands.
        code = putOn(item);
        gamedb::updateCharacterGear(*db, character);
        // Locker issue has no piece in the stores; a bought one leaves them.
        deletePieces(idOf(item), 1);
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("Equipping item %d failed: %s", idOf(item), e.what());
        tellRefusal("The equipment could not be changed.", e);
        return false;
    }
    if (delegate != nullptr) {
        delegate->equipmentChanged();
    }
    // The code goes out after the savepoint is released, so the parent rebuilds its row from a
    // saved character.
    report(code);
    // Nothing of the list is used after this call, because closing may release the last reference
    // to it.
    closeList(this);
    return true;
}

void KVStatusCrewItemList::closeList(sg::SGObject*)
{
    // The parent may drop the list while it hears the report.
    retain();
    // The parent hears of the closing first. If it removes the list while handling the report,
    // getParent() is null and the second removal is skipped.
    report(kClosing);
    if (getParent() != nullptr) {
        removeFromParentAndCleanup(true);
    }
    release();
}

void KVStatusCrewItemList::keyBackClicked() { closeList(this); }

void KVStatusCrewItemList::keyReleased(int keyCode)
{
    // The mouse wheel arrives here as two key codes and scrolls the table. Other keys, and the
    // wheel while there is no table, go on to KVLayer.
    if ((keyCode == kWheelUpKey || keyCode == kWheelDownKey) && tableView != nullptr) {
        scrollByKey(keyCode, tableView, static_cast<int>(containerY), -1);
        return;
    }
    KVLayer::keyReleased(keyCode);
}
