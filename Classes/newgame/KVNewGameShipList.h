#pragma once

#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "newgame/KVNewGamePicker.h"

namespace sg {
class SGArray;
}
class KVEShipTypeModel;
class KVNewGameDelegate;

// A row of the starting ship list; its children are found by tag.
class KVNewGameShipListCell : public sg::extension::SGTableViewCell {
public:
    static KVNewGameShipListCell* create();
};

// What the detail panel says of a ship's cost against the ship budget.
struct KVShipBudgetVerdict {
    bool fits;
    std::string icon;
    std::string font;
    std::string text;
};

// The wizard's starting ship picker: every starting ship with its price,
// lock state and, for the touched one, a panel with the budget verdict, the
// unlock it needs and its statistics; its select button gives the ship to
// the captain and hands back to the customising screen.
class KVNewGameShipList : public KVNewGamePicker,
                          public KVDataActivity,
                          public KVCoreGameActivity {
public:
    static constexpr int kBackgroundTag = 9986;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kPictureTag = 124;
    static constexpr int kCrownTag = 400;
    static constexpr int kNameTag = 200;
    static constexpr int kDescTag = 201;
    static constexpr int kPriceTag = 203;
    static constexpr int kFuelTag = 300;
    static constexpr int kMassTag = 301;
    static constexpr int kSelectMenuTag = 1001;
    static constexpr int kSelectBarTag = 1002;

    static KVNewGameShipList* create(KVNewGameDelegate* wizardDelegate);
    KVNewGameShipList();
    ~KVNewGameShipList() override;
    bool initWithDelegate(KVNewGameDelegate* wizardDelegate);

    // The screen told (screenHook 1, 0) when a ship was chosen; not retained.
    virtual KVLayer* getParentScreen() { return m_parentScreen; }
    virtual void setParentScreen(KVLayer* screen) { m_parentScreen = screen; }
    virtual KVNewGameDelegate* getWizardDelegate() { return m_wizardDelegate; }
    virtual sg::SGArray* getShips() { return m_ships; }
    virtual int getShipCount() { return m_shipCount; }
    virtual int getSelectedIndex() { return m_selectedIndex; }
    sg::extension::SGTableView* getTableView() { return m_tableView; }
    // The ship needs an unlock the profile has not earned.
    bool isShipLocked(int index) const;
    bool isShipUnlocked(int index) const;

    void showShipDetail();

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void keyReleased(int keyCode) override;

    // The verdict of a cost against a budget: a ship costing exactly the
    // budget fits.
    static KVShipBudgetVerdict budgetVerdict(const std::string& shipName, int cost, int budget);
    // Armor (factor 0.06) or shield (0.03) percent of a protection total:
    // f x A / (1 + f x |A|), at most 0.6, in whole percent.
    static int protectionPercent(int total, float factor);

private:
    void onSelectShip(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    KVLayer* m_parentScreen = nullptr;
    KVNewGameDelegate* m_wizardDelegate = nullptr;
    int m_cellWidth = 293;
    int m_cellHeight = 200;
    sg::extension::SGTableView* m_tableView = nullptr;
    int m_topOffset = 0;
    sg::SGArray* m_ships = nullptr;
    sg::SGArray* m_summaries = nullptr;
    std::vector<bool> m_unlocked;
    int m_shipCount = 0;
    int m_selectedIndex = -1;
    sg::SGNode* m_detailContent = nullptr;
    bool m_detailBuilt = false;
};
