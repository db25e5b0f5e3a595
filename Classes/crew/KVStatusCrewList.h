#pragma once

#include <vector>

#include "crew/KVStatusCrewListDelegate.h"
#include "panels/KVCrewCell.h"
#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGDictionary;
class SGMenuItemSprite;
}  // namespace sg
class CCGDropdownWidget;
class KVEGameCharacterModel;
class KVRegionMapHudEverywhere;

// The crew manifest: every member of the ship as a card in a scrolling grid,
// narrowed by a set of filters and ordered by one of eight sort codes (both
// kept in the save), with coloured star marks, auto-train and the character
// sheet one click away. It borrows the region map's databases and crew.
class KVStatusCrewList : public KVLayer,
                         public KVEGridViewDataSource,
                         public KVEGridViewDelegate,
                         public KVMapGameActivity,
                         public KVStatusCrewListDelegate {
public:
    static constexpr int kFilterStateType = 20001;
    static constexpr int kSortStateType = 20002;
    static constexpr int kCellWidth = kvcrewcell::kWidth;
    static constexpr int kCellHeight = kvcrewcell::kHeight;
    static constexpr int kEmptyMessageTag = 500;
    static constexpr int kAutoTrainBox = 10;
    // Tags of the crew card's parts.
    static constexpr int kCellBackgroundTag = kvcrewcell::kBackgroundTag;
    static constexpr int kCellBadgeTag = kvcrewcell::kBadgeTag;
    static constexpr int kCellStarMenuTag = kvcrewcell::kStarMenuTag;
    static constexpr int kCellStarTag = kvcrewcell::kStarTag;
    static constexpr int kCellBannerTag = kvcrewcell::kBannerTag;
    static constexpr int kCellJob1Tag = kvcrewcell::kJob1Tag;
    static constexpr int kCellJob2Tag = kvcrewcell::kJob2Tag;
    static constexpr int kCellJob3Tag = kvcrewcell::kJob3Tag;
    static constexpr int kCellPortraitTag = kvcrewcell::kPortraitTag;
    static constexpr int kCellNameTag = kvcrewcell::kNameTag;
    static constexpr int kCellLevelTag = kvcrewcell::kLevelTag;
    static constexpr int kCellTextTag = kvcrewcell::kTextTag;
    static constexpr int kCellXpBarTag = kvcrewcell::kXpBarTag;
    static constexpr int kCellHealthBarTag = kvcrewcell::kHealthBarTag;
    static constexpr int kCellMoraleBarTag = kvcrewcell::kMoraleBarTag;
    static constexpr int kCellCraftTag = kvcrewcell::kCraftTag;
    static constexpr int kCellLevelUpFrameTag = kvcrewcell::kLevelUpFrameTag;
    static constexpr int kCellLevelUpMarkTag = kvcrewcell::kLevelUpMarkTag;
    static constexpr int kFilterBoxTag = 100;
    static constexpr int kFilterLampTag = 1;

    KVStatusCrewList() = default;
    ~KVStatusCrewList() override;

    // Null when the screen cannot be built.
    static KVStatusCrewList* create(KVRegionMap* regionMap);
    // Lets the map, the landed zone and the other screens open the manifest.
    static void registerMaker();

    virtual bool init(int unused, KVRegionMap* map);

    // ---- filters and sorts ----
    void addFilterButton(sg::SGMenuItemSprite* button, int code);
    void setPackedFilters(int value) { packedFilters = value; }
    int getPackedFilters() const { return packedFilters; }
    void setSortMode(int value) { sortMode = value; }
    int getSortMode() const { return sortMode; }
    // The selected filter codes in the order they were chosen.
    const std::vector<int>& getFilterCodes() const { return filterCodes; }
    // The filter codes the buttons carry (1, All, included).
    static bool isFilterCode(int code);
    // Whether a member passes one filter code (star codes alone).
    bool passesFilter(KVEGameCharacterModel* member, int code);

    // ---- the list ----
    void refreshCrewList(bool keepScroll) override;
    KVEGameCharacterModel* nextCrewMember(int id) override;
    KVEGameCharacterModel* previousCrewMember(int id) override;
    sg::SGArray* getCrewItems() const { return crewItems; }
    int getItemCount() const { return itemCount; }
    KVEGridView* getGridView() const { return gridView; }
    CCGDropdownWidget* getFilterDropdown() const { return filterDropdown; }
    CCGDropdownWidget* getSortDropdown() const { return sortDropdown; }
    sg::SGArray* getFilterButtons() const { return filterButtons; }

    // ---- the cards ----
    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    // A row of cards is the grid's width and one card high.
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    // Trains every eligible shown member's free talents and commits; false
    // when the save refused (nothing is kept then).
    bool autoTrainShownCrew();

    void onCargoList(sg::SGObject* sender);
    void onEnterTransitionDidFinish() override;
    void keyReleased(int keyCode) override;
    void keyDown(int keyCode);
    void keyBackClicked() override;

private:
    void onFilterToggle(sg::SGObject* sender);
    void onSortToggle(sg::SGObject* sender);
    void onFilterButton(sg::SGObject* sender);
    void onSortButton(sg::SGObject* sender);
    void gridItemTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                         int itemIndex) override;
    // The star of a card: the member's mark moves to the next colour and is
    // stored; the list is not refiltered.
    void cycleZuza(sg::SGObject* sender);
    // ---- auto-train ----
    void confirmAutoTrain(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;
    // ---- leaving ----
    void onTraitListTab(sg::SGObject* sender);
    void onTalentManifestTab(sg::SGObject* sender);
    void onShipStatus(sg::SGObject* sender);

    void buildTabBar();
    void buildFilterDropdown(float titleWidth);
    void buildSortDropdown(float titleWidth);
    void buildToggles(float titleWidth);
    void showFilterSelection();
    // Stores the codes chosen.
    void storeFilters();
    void rebuildHud();
    void reloadGridKeepingOffset();
    bool isCombatPending();
    kvcrewcell::Context cellContext();
    KVEGameCharacterModel* memberAt(int index) const;

    KVRegionMapHudEverywhere* hud = nullptr;
    sg::SGArray* filterButtons = nullptr;
    sg::SGDictionary* filters = nullptr;
    std::vector<int> filterCodes;
    CCGDropdownWidget* filterDropdown = nullptr;
    CCGDropdownWidget* sortDropdown = nullptr;
    sg::SGMenuItemSprite* filterToggleButton = nullptr;
    int sortStateKey = kSortStateType;
    int filterStateKey = kFilterStateType;
    int packedFilters = 1;
    int sortMode = 4;
    KVEGridView* gridView = nullptr;
    int gridTopOffset = 0;
    int itemCount = 0;
    sg::SGArray* crewItems = nullptr;
};
