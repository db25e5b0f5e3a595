#pragma once

#include <string>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
}  // namespace sg
class KVEGameCharacterModel;
class KVRegionMap;
class KVStatusCrewDetailDelegate;

class KVStatusCrewItemListCell : public sg::extension::SGTableViewCell {
public:
    static KVStatusCrewItemListCell* create();
};

// The common body of the crew's personal equipment lists (weapons, armour,
// gear): a full-window panel with a table of items in one of four modes:
// equip a character's first or second slot from the stores and the weapon
// lockers, buy from a dealer's stock, or sell from the stores. Each kind
// gives what it reads, draws and writes; the panel runs the touches, the
// confirmations, the money and the reports to the screen that opened it
// (through that screen's screenHook(code, -1)).
class KVStatusCrewItemList : public KVLayer,
                             public sg::extension::SGTableViewDataSource,
                             public sg::extension::SGTableViewDelegate,
                             public KVMapGameActivity {
public:
    static constexpr int kModeEquipFirst = 1;
    static constexpr int kModeEquipSecond = 2;
    static constexpr int kModeBuy = 3;
    static constexpr int kModeSell = 4;

    // Report codes.
    static constexpr int kClosing = 0;
    static constexpr int kPurchased = 6;
    static constexpr int kSold = 7;
    static constexpr int kTooLittleMoney = 8;
    static constexpr int kConfirmOpened = 9;
    static constexpr int kBeyondLevel = 11;

    static constexpr int kPurchaseBox = 3;
    static constexpr int kSaleBox = 4;
    static constexpr int kTableWidth = 658;
    static constexpr int kRowHeight = 200;
    static constexpr int kEmptyTag = 7001;
    static constexpr int kTitleTag = 7002;

    ~KVStatusCrewItemList() override;

    // ---- what openers set ----
    void setDelegate(KVStatusCrewDetailDelegate* value) { delegate = value; }
    KVStatusCrewDetailDelegate* getDelegate() const { return delegate; }
    void setParentScreen(KVLayer* screen) { parentScreen = screen; }
    KVLayer* getParentScreen() const { return parentScreen; }
    void setDealerLevel(int level) { dealerLevel = level; }
    int getDealerLevel() const { return dealerLevel; }
    // The equipped character; the equipment panel hands over the very model
    // the sheet shows, so that an equip changes it in place.
    void setCharacter(KVEGameCharacterModel* model);
    KVEGameCharacterModel* getCharacter() const { return character; }

    // Fills the dealer's stock (buy mode) with what each row costs and
    // whether the dealer's level reaches it; other modes only reload.
    virtual void loadStock();

    // ---- fields ----
    int getMode() const { return mode; }
    int getItemCount() const { return count; }
    int getSelectedIndex() const { return selectedIndex; }
    sg::SGArray* getItems() const { return items; }
    sg::extension::SGTableView* getTableView() const { return tableView; }
    std::string getTitle() const { return title; }
    int itemIdAt(int index) const;
    int ownedCountAt(int index) const;
    bool availableAt(int index) const;

    // Buys one of the row's item: false (nothing written) when the money or
    // the dealer's level no longer allows it or the save refused.
    bool purchaseItem(int index);
    // Equips the row's item on the character; false when refused.
    bool equipItem(int index);

    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

protected:
    KVStatusCrewItemList() = default;
    // characterId: the equipped crew member's row id (modes 1 and 2), else
    // the dealer's group (mode 3).
    bool initList(int listMode, int characterId, int group, KVRegionMap* map);

    // ---- what each kind gives ----
    virtual std::string titleOf(int listMode) const = 0;
    virtual std::string emptyText() const = 0;
    virtual std::string purchaseText() const = 0;
    // The unworn pieces of the stores as item models with their counts.
    virtual void readOwned(sg::SGArray* into, bool forSlot) = 0;
    // The items the ship's weapon lockers offer to the slot.
    virtual void readLockerItems(sg::SGArray* into) {}
    virtual void readStock(sg::SGArray* into) = 0;
    virtual int idOf(sg::SGObject* item) const = 0;
    virtual int costOf(sg::SGObject* item) const = 0;
    virtual int levelOf(sg::SGObject* item) const = 0;
    virtual std::string nameOf(sg::SGObject* item) const = 0;
    virtual int ownedOf(sg::SGObject* item) const = 0;
    virtual void setOwned(sg::SGObject* item, int value) = 0;
    virtual bool availableOf(sg::SGObject* item) const = 0;
    virtual void setAvailable(sg::SGObject* item, bool value) = 0;
    virtual void drawRow(sg::SGNode* cell, int index) = 0;
    virtual int insertPiece(int itemId) = 0;
    virtual int deletePieces(int itemId, int pieces) = 0;
    virtual int countPieces(int itemId) = 0;
    // Why the character cannot take the item; empty when it can.
    virtual std::string equipRefusal(sg::SGObject* item) = 0;
    // Tells the player why; each kind of list shows it in its own place.
    virtual void showRefusal(const std::string& text) { showNotice(text); }
    // The table's touch priority and its depth among the list's pieces.
    virtual int tableTouchPriority() const { return -512; }
    virtual int tableDepth() const { return 10; }
    // Writes the item onto the character (returning what it replaces) and
    // gives the report code of the slot.
    virtual int putOn(sg::SGObject* item) = 0;
    // A second array kept parallel to the items (the gear's effects).
    virtual void itemRemoved(int index) {}
    virtual void itemsReloaded() {}

    // Puts a replaced weapon or armour back into the stores when it was
    // bought (group 100 and up); locker issue just goes.
    void report(int code);
    void reloadKeepingOffset(bool keepOffset);
    void fillItems();
    void showEmptyMessage();
    void buildPanel();
    sg::SGObject* itemAt(int index) const;
    int money() const;

    int mode = 0;
    int characterId = 0;
    int dealerLevel = 0;
    int dealerGroup = 0;
    int count = 0;
    int selectedIndex = -1;
    float containerY = 0;
    int x0 = 0;
    std::string title;
    sg::SGArray* items = nullptr;  // retained
    KVEGameCharacterModel* character = nullptr;  // retained
    KVStatusCrewDetailDelegate* delegate = nullptr;
    KVLayer* parentScreen = nullptr;
    sg::extension::SGTableView* tableView = nullptr;

private:
    // ---- the commands (a touch on row index, the confirmations) ----
    // What a touch on the row does in the list's mode.
    void touchRow(int index);
    // Sells one piece of the row's item: the piece leaves the stores first
    // and the money comes only when exactly one piece went.
    bool sellItem(int index);
    void closeList(sg::SGObject* sender);
    // ---- the screen's parts ----
    void modalBoxClosed(int tag, int answer) override;
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
};
