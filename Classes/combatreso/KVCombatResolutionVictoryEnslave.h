#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGMenuItemSprite;
}  // namespace sg
class CCGDropdownWidget;
class KVCombatDelegate;
class KVCombatResoVicDel;
class KVEGameCharacterModel;
class KVEMapZoneModel;
class KVRegionMap;

// The beaten ship's spacers as cards in a grid that filters and sorts, each
// with a star the captain can cycle; a card touched and confirmed presses
// that spacer into our crew (morale, traits, pay and home zone), counts it,
// and tells the victory screen below through its link. The screen closes by
// itself once our ship has no free berth left.
class KVCombatResolutionVictoryEnslave : public KVLayer,
                                         public KVEGridViewDataSource,
                                         public KVEGridViewDelegate,
                                         public KVMapGameActivity {
public:
    static constexpr int kConfirmTag = 1;
    static constexpr int kEmptyTextTag = 500;
    static constexpr int kStarMenuTag = 400;
    static constexpr float kCloseFade = 0.17f;
    static constexpr const char* kEmptyText = "There are no conscriptable crew in this filter selection.";

    // The two weighted rolls of a conscript's starting traits: trait id and
    // weight.
    using TraitRoll = std::vector<std::pair<int, int>>;
    static const std::array<TraitRoll, 2>& conscriptTraitRolls();

    static KVCombatResolutionVictoryEnslave* create(KVCombatDelegate* delegate, KVRegionMap* host,
                                                    KVCombatResoVicDel* link);
    ~KVCombatResolutionVictoryEnslave() override;
    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* host, KVCombatResoVicDel* link);

    // Lists the candidates that pass the filter, in the sort's order.
    virtual void refreshGrid(bool keepOffset);
    // The three traits a character brings from the zone.
    void addHomeZoneTraits(int gameCharacterId, KVEMapZoneModel* zone);

    // Whether the candidate passes a filter kind (the crew lists' codes).
    bool passesFilter(KVEGameCharacterModel* member, int kind);

    // ---- Grid ----
    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    // ---- State ----
    int getFilterKind() const { return filterKind; }
    int getSortKind() const { return sortKind; }
    int getItemCount() const { return itemCount; }
    int getChosenIndex() const { return chosenIndex; }
    sg::SGArray* getShownCrew() const { return shownCrew; }
    sg::SGArray* getCandidateCrew() const { return candidateCrew; }
    KVEGridView* getGridView() const { return gridView; }
    // The buttons of the two drop-downs by their kind.
    sg::SGMenuItemSprite* filterChoice(int kind) const;
    sg::SGMenuItemSprite* sortChoice(int kind) const;
    const std::string& lastNotice() const { return notice; }
    const std::string& lastQuestion() const { return question; }

protected:
    void showNotice(std::string text) override;

private:
    virtual void showFilterPanel(sg::SGObject* sender);
    virtual void showSortPanel(sg::SGObject* sender);
    virtual void chooseFilter(sg::SGObject* sender);
    virtual void chooseSort(sg::SGObject* sender);
    // Cycles the card's star: none, gold, red, blue, green, none.
    void toggleZuza(sg::SGObject* sender);
    void onShipStatusButton(sg::SGObject* sender);
    void onBackPressed(sg::SGObject* sender);
    void gridItemTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                         int itemIndex) override;
    void modalBoxClosed(int tag, int answer) override;

    void setShownCrew(sg::SGArray* list);
    void setCandidateCrew(sg::SGArray* list);
    KVEGameCharacterModel* shownAt(int index) const;
    int ourShipId();
    int crewCount();
    int crewCapacity();
    void conscript();
    void reloadKeepingOffset();

    CCGDropdownWidget* filterPanel = nullptr;
    CCGDropdownWidget* sortPanel = nullptr;
    sg::SGMenuItemSprite* filterButton = nullptr;
    sg::SGArray* filterButtons = nullptr;
    sg::SGArray* sortButtons = nullptr;
    int filterKind = 1;
    int sortKind = 1;
    KVEGridView* gridView = nullptr;
    int gridTopOffset = 0;
    int itemCount = 0;
    int chosenIndex = -1;
    sg::SGArray* shownCrew = nullptr;
    sg::SGArray* candidateCrew = nullptr;
    KVCombatDelegate* combatDelegate = nullptr;
    KVCombatResoVicDel* victoryLink = nullptr;
    std::string notice;
    std::string question;
};
