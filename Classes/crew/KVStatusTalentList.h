#pragma once

#include <string>
#include <vector>

#include "crew/KVCrewSubPanel.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGGLProgram;
class SGLayer;
}  // namespace sg
class KVEEffectModel;
class KVEGameCharacterModel;
class KVEShipEffectModel;
class KVETalentModel;
class KVEWeaponModel;
class KVRegionMap;
class KVStatusCrewDetailDelegate;

class KVStatusTalentListCell : public sg::extension::SGTableViewCell {
public:
    static KVStatusTalentListCell* create();
};

// Re-reads the talent rows after a change.
class KVStatusTalentListDelegate {
public:
    virtual ~KVStatusTalentListDelegate() = default;
    virtual void reloadTalents() = 0;
};

// What one talent card shows, worked out from the talent alone: the texts,
// which icon, badge and squares are lit and with which images.
struct KVTalentCardLook {
    std::string description;
    std::string status;
    std::string trigger;
    std::string rank;
    bool learned = false;
    bool badgeVisible = false;
    std::string badge;
    std::string rangeFrame;
    // The five ship squares, range 5 down to 1 (tags 906 … 902).
    bool shipSquaresVisible = false;
    std::string shipSquares[5];
    // The eight crew squares, left to right (tags 801 … 808).
    bool crewSquaresVisible = false;
    bool targetSquaresVisible = false;
    std::string crewSquares[8];
    bool areaVisible = false;
    float areaScale = 1;
    float areaX = 65;
};

// The talents panel of the character sheet: the member's learned talents,
// then those its jobs offer, as cards; the side column explains the screen
// or the touched talent and trains it, or retrains the member for money.
class KVStatusTalentList : public KVLayer,
                           public sg::extension::SGTableViewDataSource,
                           public sg::extension::SGTableViewDelegate,
                           public KVMapGameActivity,
                           public KVStatusTalentListDelegate {
public:
    static constexpr int kTitleTag = crewsubpanel::kTitleTag;
    static constexpr int kTitleBoxTag = crewsubpanel::kTitleBoxTag;
    static constexpr int kBackgroundTag = 9986;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kGreyIconTag = 124;
    static constexpr int kIconTag = 525;
    static constexpr int kBadgeTag = 126;
    static constexpr int kJobIconTag = 125;
    static constexpr int kRangeFrameTag = 800;
    static constexpr int kTriggerTag = 301;
    static constexpr int kAreaTag = 701;
    static constexpr int kNameTag = 201;
    static constexpr int kDescriptionTag = 203;
    static constexpr int kStatusTag = 204;
    static constexpr int kRankTag = 205;
    static constexpr int kShipSquareTag = 901;  // + range 1 … 5
    static constexpr int kCrewSquareTag = 801;  // + 0 … 7
    static constexpr int kTrainBarTag = 14310;
    static constexpr int kRetrainBarTag = 14311;
    static constexpr int kOptionRowTag = 1;
    static constexpr int kRetrainBox = 10;
    static constexpr int kShowAllState = 140;
    static constexpr int kOrbitState = 60;
    static constexpr int kCaptainType = 1;
    static constexpr int kFlightPlanAction = 113;

    static KVStatusTalentList* create(KVEGameCharacterModel* character, KVRegionMap* regionMap);
    ~KVStatusTalentList() override;

    virtual bool initWithCharacter(KVEGameCharacterModel* character, KVRegionMap* regionMap);

    void setHostDelegate(KVStatusCrewDetailDelegate* value) { hostDelegate = value; }
    KVStatusCrewDetailDelegate* getHostDelegate() const { return hostDelegate; }
    KVEGameCharacterModel* getCharacter() const { return character; }
    sg::SGArray* getTalents() const { return talents; }
    int getRowCount() const { return rowCount; }
    int getSelectedIndex() const { return selectedIndex; }
    void setSelectedIndex(int index) { selectedIndex = index; }
    bool getShowAllTalents() const { return showAllTalents; }
    sg::extension::SGTableView* getTableView() const { return tableView; }
    sg::SGLayer* getSidePanelLayer() const { return sidePanelLayer; }
    sg::SGPoint getPanelSize() const { return panelSize; }
    std::string getTitle() const;
    // The texts of the side panel as built, top to bottom.
    const std::vector<std::string>& getSideTexts() const { return sideTexts; }
    bool isTrainOffered() const { return trainOffered; }
    bool isRetrainOffered() const { return retrainOffered; }
    // The talent of a row, or null outside the rows.
    KVETalentModel* talentAt(int index) const;
    // What the card of a row shows; an empty look outside the rows.
    KVTalentCardLook cardLook(int index) const;

    // Points the member may still spend on talents.
    int pointsToSpend() const;
    int retrainCost() const;
    // Why the selected talent cannot be trained; empty when it can.
    std::string trainingRefusal() const;

    void buildTalentRows();
    void reloadTalents() override;
    void buildSidePanel(int index);
    // Pays for the retrain and forgets every learned talent; false, with
    // nothing changed, when it was refused or the save failed.
    bool retrainTalents();
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    static bool isShipTalent(int actionType);
    static const char* craftName(int craftType);

private:
    void selectRow(int index);
    void toggleShowAllTalents(sg::SGObject* sender);
    void trainSelectedTalent(sg::SGObject* sender);
    void requestRetrain(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;
    void closeList(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    KVStatusTalentList() = default;
    sg::SGNode* createOptionRow(int tag, const char* caption, const char* image);
    void buildGrayscaleShader();
    void buildOverview(class KVELinearLayer* layout);
    void buildTalentPanel(class KVELinearLayer* layout, int index);
    void fillCard(sg::extension::SGTableViewCell* cell, int index, bool fresh);
    void refreshTitle();
    void reloadKeepingOffset();
    bool combatPending();
    bool isLanded();
    int shipId() const;
    std::string descriptionOf(int index) const;
    KVEEffectModel* effectAt(sg::SGArray* list, int index) const;
    KVEShipEffectModel* shipEffectAt(sg::SGArray* list, int index) const;
    KVEWeaponModel* weaponAt(int index) const;

    KVStatusCrewDetailDelegate* hostDelegate = nullptr;
    sg::SGLayer* panelLayer = nullptr;
    sg::SGLayer* sidePanelLayer = nullptr;
    sg::SGPoint tablePosition;
    sg::SGPoint tableSize;
    sg::SGPoint sidePanelSize;
    sg::SGPoint sidePanelPosition;
    sg::SGPoint panelSize;
    int cellWidth = 0;
    int cellHeight = 116;
    bool showAllTalents = true;
    sg::extension::SGTableView* tableView = nullptr;
    int topOffset = 0;
    KVEGameCharacterModel* character = nullptr;  // retained
    sg::SGArray* talents = nullptr;               // retained
    sg::SGArray* jobs = nullptr;                  // retained
    sg::SGArray* talentEffects = nullptr;         // retained
    sg::SGArray* targetEffects = nullptr;         // retained
    sg::SGArray* shipEffects = nullptr;           // retained
    sg::SGArray* targetShipEffects = nullptr;     // retained
    std::vector<bool> craftUsable;
    sg::SGGLProgram* grayscaleShader = nullptr;  // retained
    int rowCount = 0;
    int selectedIndex = -1;
    std::vector<std::string> sideTexts;
    bool trainOffered = false;
    bool retrainOffered = false;
};
