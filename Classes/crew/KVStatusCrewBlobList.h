#pragma once

#include <string>
#include <vector>

#include "crew/KVStatusCrewListDelegate.h"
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

// The crew by traits: every member of the ship as a card with its star, its
// jobs, its name and the traits the captain knows of, narrowed and ordered
// as the crew manifest is (the two share the stored filter selection and
// hand each other the sort order), with the character sheet one click away.
class KVStatusCrewBlobList : public KVLayer,
                             public KVEGridViewDataSource,
                             public KVEGridViewDelegate,
                             public KVMapGameActivity,
                             public KVStatusCrewListDelegate {
public:
    static constexpr int kFilterStateType = 20001;
    static constexpr int kSortStateType = 20002;
    static constexpr int kCellSize = 250;
    static constexpr int kEmptyMessageTag = 500;
    // Tags of a card's parts.
    static constexpr int kCardStarMenuTag = 400;
    static constexpr int kCardStarTag = 1;
    static constexpr int kCardJob1Tag = 127;
    static constexpr int kCardJob2Tag = 140;
    static constexpr int kCardJob3Tag = 141;
    static constexpr int kCardNameTag = 200;
    static constexpr int kCardTraitsTag = 201;

    KVStatusCrewBlobList() = default;
    ~KVStatusCrewBlobList() override;

    // Null when the screen cannot be built.
    static KVStatusCrewBlobList* create(KVRegionMap* regionMap);

    virtual bool initWithRegionMap(int unused, KVRegionMap* map);

    // The hand-over from the crew manifest, before its first refresh.
    void setFilterState(int value) { filterState = value; }
    int getFilterState() const { return filterState; }
    void setSortState(int value) { sortState = value; }
    int getSortState() const { return sortState; }
    // The selected filter codes in the order they were chosen.
    const std::vector<int>& getFilterCodes() const { return filterCodes; }

    // Whether a member passes one filter code; a code without a rule here
    // passes everybody.
    bool passesFilter(KVEGameCharacterModel* member, int code);
    // The line of a member's traits: the known ones by name, the others
    // counted ("A, B and 2 Unknown Traits"); empty without traits.
    static std::string traitLine(KVEGameCharacterModel* member);

    // ---- filters and sorts ----
    void registerFilterButton(sg::SGMenuItemSprite* button, int code);

    // ---- the grid ----
    void refreshCrewList(bool keepScroll) override;
    KVEGameCharacterModel* nextCrewMember(int id) override;
    KVEGameCharacterModel* previousCrewMember(int id) override;
    sg::SGArray* getShownCrew() const { return shownCrew; }
    const std::vector<std::string>& getTraitTexts() const { return traitTexts; }
    int getShownCount() const { return shownCount; }
    KVEGridView* getGridView() const { return gridView; }
    sg::SGArray* getFilterButtons() const { return filterButtons; }
    CCGDropdownWidget* getFilterPanel() const { return filterPanel; }
    CCGDropdownWidget* getSortPanel() const { return sortPanel; }
    sg::SGMenuItemSprite* getFilterToggle() const { return filterToggle; }

    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    void onEnterTransitionDidFinish() override;
    void keyReleased(int keyCode) override;
    void keyBackClicked() override;

private:
    void showFilterPanel(sg::SGObject* sender);
    void showSortPanel(sg::SGObject* sender);
    void onFilterButton(sg::SGObject* sender);
    void onSortButton(sg::SGObject* sender);
    void gridItemTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                         int itemIndex) override;
    // The star of a card: the next colour, stored; the grid keeps its order.
    void onZuzaButton(sg::SGObject* sender);
    // ---- leaving ----
    void onCrewListTab(sg::SGObject* sender);
    void onTalentManifestTab(sg::SGObject* sender);

    void buildFilterPanel(float titleWidth);
    void buildSortPanel(float titleWidth);
    void buildToggles(float titleWidth);
    // Stores the codes chosen.
    void storeFilters();
    void reloadKeepingOffset();
    // The plain credit tray: the money and the active ship's hold.
    void refreshCredits();
    bool isCombatPending();
    KVEGameCharacterModel* memberAt(int index) const;
    void fillCard(sg::SGNode* card, KVEGameCharacterModel* member, int index);

    CCGDropdownWidget* filterPanel = nullptr;
    CCGDropdownWidget* sortPanel = nullptr;
    sg::SGMenuItemSprite* filterToggle = nullptr;
    sg::SGArray* filterButtons = nullptr;  // retained
    std::vector<int> filterCodes;
    KVEGridView* gridView = nullptr;
    int lastOffsetY = 0;
    int shownCount = 0;
    sg::SGArray* shownCrew = nullptr;  // retained
    std::vector<std::string> traitTexts;
    int filterState = 1;
    int sortState = 1;
};
