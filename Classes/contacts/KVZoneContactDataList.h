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
class SGLayer;
}  // namespace sg
class KV2HoverLayer;
class KVECharacterRankModel;
class KVEGameCharacterModel;
class KVEGameConflictModel;
class KVEGameContactModel;
class KVEGameRecordModel;
class KVELinearLayer;
class KVETalentModel;
class KVRegionMap;
class KVRegionMapHudEverywhere;
class KVZoneContactDetails;

class KVZoneContactDataListCell : public sg::extension::SGTableViewCell {
public:
    static KVZoneContactDataListCell* create();
};

// The screen on which the captain sells intelligence records to one contact:
// every record of one kind (1 Intel, 2 Scientific Intel) in a table with its
// origin, conflict and price range; a selected row shows its sale dialog in
// the side panel and Sell pays, moves the conflicts, influences and
// reputations, spends a turn, deletes the record and commits at once. The
// contact details screen that opened it hears of its own contact's changes
// through screenHook.
class KVZoneContactDataList : public KVLayer,
                              public sg::extension::SGTableViewDataSource,
                              public sg::extension::SGTableViewDelegate,
                              public KVMapGameActivity {
public:
    static constexpr int kRowHeight = 100;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kTitleTag = 201;
    static constexpr int kUnitsTag = 205;
    static constexpr int kConflictLabelTag = 400;
    static constexpr int kAverageTag = 300;
    static constexpr int kMaximumTag = 301;
    static constexpr int kSellTag = 15;
    // Scores of units sold.
    static constexpr int kIntelScore = 28;
    static constexpr int kScientificScore = 49;
    // Captain traits that act on a sale.
    static constexpr int kTheoreticianTrait = 215;
    static constexpr int kInfiltratorTrait = 176;
    static constexpr int kWarhawkTrait = 178;

    // Null when the contact is not in the save.
    static KVZoneContactDataList* create(int contactId, KVRegionMap* regionMap, int kind);

    KVZoneContactDataList();
    ~KVZoneContactDataList() override;

    virtual bool init(int contactId, KVRegionMap* regionMap, int kind);
    virtual void loadRecords();

    // ---- The table ----
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    // ---- The sale ----
    void openSaleDialog(int index);
    void closeSaleDialog();
    sg::SGNode* buildConflictPanel(KVEGameConflictModel* conflict);
    std::string kindName(bool upperCase) const;

    void keyBackClicked() override;

    // ---- Fields ----
    KVZoneContactDetails* getHost() const { return host; }
    void setHost(KVZoneContactDetails* screen) { host = screen; }
    int getKind() const { return kind; }
    int getRecordCount() const { return recordCount; }
    int getSelectedIndex() const { return selectedIndex; }
    int getUnitPrice() const { return unitPrice; }
    int getInfluencePercent() const { return influencePercent; }
    float getPriceFactor() const { return priceFactor; }
    // The horizontal centres of the origin, conflict and price columns in a row.
    int getOriginColumnX() const { return originColumnX; }
    int getConflictColumnX() const { return conflictColumnX; }
    int getPriceColumnX() const { return priceColumnX; }
    KVETalentModel* getBonusTalent() const { return bonusTalent; }
    sg::SGArray* getRecords() const { return records; }
    sg::SGArray* getConflicts() const { return conflicts; }
    KVEGameContactModel* getContact() const { return contact; }
    sg::SGLabelBMFont* getPriceLabel() const { return priceLabel; }
    sg::extension::SGTableView* getTableView() const { return tableView; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    // The side panel's content (the sale dialog or the record of sale).
    sg::SGLayer* getSalePanel() const { return salePanel; }

private:
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void sellSelectedRecord(sg::SGObject* sender);
    void onCloseButton(sg::SGObject* sender);

    KVEGameRecordModel* recordAt(int index) const;
    KVEGameConflictModel* conflictAt(int index) const;
    KVEGameCharacterModel* captain();
    int currentTurn();
    std::string contactShortFaction();
    bool isScientific(KVEGameRecordModel* record) const;
    void addConflictHover(sg::SGNode* trigger, KVEGameConflictModel* conflict);
    void showInPanel(KVELinearLayer* layout);
    sg::SGNode* line(const std::string& text, const char* font, const std::string& icon, int frame = 3);
    // Raises the buyer's side in one conflict; the lines go to the layout.
    int raiseConflict(KVEGameConflictModel* conflict, int gain, KVELinearLayer* layout, const std::string& text);
    void setContact(KVEGameContactModel* value);
    void setStanding(KVECharacterRankModel* value);
    void setBonusTalent(KVETalentModel* value);

    KVZoneContactDetails* host = nullptr;
    KVRegionMapHudEverywhere* hud = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    int kind = 1;
    bool saleScrollBuilt = false;
    int rowWidth = 0;
    int rowHeight = kRowHeight;
    sg::SGPoint tableOrigin;
    sg::SGPoint tableSize;
    sg::SGPoint panelOrigin;
    sg::SGPoint panelViewSize;
    int priceColumnX = 0;
    int originColumnX = 0;
    int conflictColumnX = 0;
    // Where the rules between the columns stand, from the row's left edge.
    float columnRuleX[3] = {};
    sg::SGArray* records = nullptr;    // retained
    sg::SGArray* planets = nullptr;    // retained
    sg::SGArray* conflicts = nullptr;  // retained
    int recordCount = 0;
    int selectedIndex = -1;
    sg::SGLabelBMFont* priceLabel = nullptr;
    KVEGameContactModel* contact = nullptr;             // retained
    float priceFactor = 1.0f;
    KVECharacterRankModel* factionStanding = nullptr;  // retained
    KVETalentModel* bonusTalent = nullptr;              // retained
    int unitPrice = 0;
    int influencePercent = 100;
    sg::extension::SGTableView* tableView = nullptr;
    sg::SGLayer* salePanel = nullptr;
    sg::SGNode* saleHolder = nullptr;
};
