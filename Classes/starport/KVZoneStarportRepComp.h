#pragma once

#include <set>
#include <string>
#include <vector>

#include "rules/KVReplacementRules.h"
#include "starport/KVStarportListScreen.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVDeckCompsDelegate;
class KVEShipDeckCompartmentModel;
class KVETalentModel;

// The starport's component replacement: every component that may take the
// place of one installed in a compartment of the active ship or of a ship
// laid up in this zone's dry dock, filtered, sorted and drilled into by
// progression; the chosen one's price, trade-in, Mass and the rules that
// keep the ship sound; and its installation, at once or (for a dry-docked
// ship) in the upgrade queue. The prices are fixed when the screen opens.
class KVZoneStarportRepComp : public KVStarportListScreen {
public:
    static constexpr int kMassLabelTag = 8991;
    static constexpr int kShownCountTag = 8992;
    static constexpr int kFrameTag = 9986;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kDisabledTag = 9988;
    static constexpr int kImageTag = 124;
    static constexpr int kPriceTag = 211;
    static constexpr int kRedPriceTag = 212;
    static constexpr int kFilterMarkTag = 100;
    static constexpr int kUpgradeOffer = 33;
    static constexpr int kUpgradeTalentAction = 44;
    static constexpr int kQueueOrNowBox = 10;
    static constexpr int kAddToQueueBox = 11;
    static constexpr int kComparisonHoverTag = 2;

    // Null when the screen cannot be built (no such compartment, no ship).
    static KVZoneStarportRepComp* create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap,
                                         KVMapShipSprite* refitShip, int compartmentId);
    ~KVZoneStarportRepComp() override;
    virtual bool buildScreen(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, KVMapShipSprite* refitShip,
                             int compartmentId);

    // ---- Fields ----
    float getPriceFactor() const { return priceFactor; }
    int getInstallPrice() const { return installPrice; }
    KVEShipDeckCompartmentModel* getReplacedCompartment() { return replacedCompartment; }
    KVMapShipSprite* getRefitShip() { return refitShip; }
    KVDeckCompsDelegate* getDeckCompsDelegate() { return deckCompsDelegate; }
    void setDeckCompsDelegate(KVDeckCompsDelegate* value) { deckCompsDelegate = value; }
    sg::SGArray* getCandidateComponents() { return candidateComponents; }
    const std::vector<KVEShipDeckCompartmentModel*>& getShownComponents() const { return shownComponents; }
    int getShownCount() const { return static_cast<int>(shownComponents.size()); }
    int getSelectedIndex() const { return selectedIndex; }
    int getSortMode() const { return sortMode; }
    int getSortStateId() const { return sortStateId; }
    int getDrillSubType() const { return drillSubType; }
    bool isProgressionView() const { return progressionView; }
    bool isTypeLocked() const { return typeLocked; }
    const std::set<int>& getActiveFilters() const { return activeFilters; }
    sg::extension::SGTableView* getTableView() { return tableView; }
    sg::SGMenuItemSprite* getPurchaseButton() { return purchaseButton; }
    sg::SGMenuItemSprite* getShowAllButton() { return showAllButton; }
    sg::SGLabelBMFont* getNoResultsLabel() { return noResultsLabel; }
    // The texts of the detail panel as last built, top to bottom.
    const std::vector<std::string>& getDetailTexts() const { return detailTexts; }
    KVEShipDeckCompartmentModel* selectedComponent();
    // The verdict of the detail's rules on a candidate, read afresh from the
    // save: the panel shows it and the installation asks it again.
    replacement::Verdict judge(KVEShipDeckCompartmentModel* candidate);

    // ---- The list ----
    void refreshComponentList();
    void showReplacementDetail(KVEShipDeckCompartmentModel* candidate);

    void installComponent(bool queue);

    // ---- Table ----
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    // The pointer over the list gives the wheel and page keys back to it.
    void tableCellHoverBegan(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                             const sg::SGPoint& location) override;
    void tableCellHoverEnded(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

private:
    void selectRow(int index);
    // ---- Handlers ----
    void filterOptionChosen(sg::SGObject* sender);
    void sortOptionChosen(sg::SGObject* sender);
    void showAllCategories(sg::SGObject* sender);
    void onPurchase(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;
    void openShipStatus(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    KVZoneStarportRepComp() = default;
    void attachRelated(KVEShipDeckCompartmentModel* component);
    void fixPriceFactor();
    void readCandidates();
    bool keepsCandidate(KVEShipDeckCompartmentModel* candidate);
    void buildFrame();
    void buildFilterControls();
    void markFilterButtons();
    void drillInto(int subType);
    void writeMassLabel();
    bool refitsActiveShip();
    int zoneFactionId();
    int talentSkill();
    void regearLockers(KVEShipDeckCompartmentModel* fitted);

    int talentPart = 0;
    float priceFactor = 1.0f;
    int installPrice = -1;
    sg::SGPoint detailOrigin;
    sg::SGSize detailSize;
    sg::SGSize tableSize;
    sg::SGPoint tableOrigin;
    sg::SGSize windowSize;
    sg::extension::SGTableView* tableView = nullptr;
    int tableOffsetY = 0;
    std::vector<KVEShipDeckCompartmentModel*> shownComponents;
    sg::SGArray* candidateComponents = nullptr;  // retained
    // The list rules' view of each candidate, in the candidates' order.
    std::vector<replacement::Candidate> candidateFacts;
    int selectedIndex = -1;
    int drillSubType = -1;
    bool progressionView = true;
    bool typeLocked = false;
    KVMapShipSprite* refitShip = nullptr;  // retained
    KVEShipDeckCompartmentModel* replacedCompartment = nullptr;  // retained
    KVDeckCompsDelegate* deckCompsDelegate = nullptr;
    std::set<int> activeFilters;
    sg::SGMenuItemSprite* purchaseButton = nullptr;
    // Every opening sorts by type; the last chosen mode is kept in the
    // GameState row of sortStateId, which nothing reads back.
    int sortMode = replacement::kSortType;
    int sortStateId = 84;
    sg::SGLabelBMFont* noResultsLabel = nullptr;
    sg::SGMenuItemSprite* showAllButton = nullptr;
    std::vector<std::string> detailTexts;
};
