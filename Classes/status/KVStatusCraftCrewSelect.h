#pragma once

#include <string>
#include <utility>

#include "base/SGRetained.h"
#include "panels/KVCrewPicker.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVEGameCharacterModel;
class KVEGameSmallCraftModel;
class KVELinearLayerColumns;
class KVRegionMap;
class KVRegionMapHudEverywhere;
class KVStatusMainDelegate;

// Small Craft Status: the wing specialists of the crew (never the captain)
// in a filtered, sorted table on the left; on the right, while pinned, every
// small craft of the ship with its pilot and the button that assigns the
// selected member or removes the pilot; unpinned, the selected member's
// pilot details. Every change is written and committed at once.
class KVStatusCraftCrewSelect : public KVCrewPicker {
public:
    static constexpr int kPinStateType = 65;
    static constexpr int kCraftPanelTag = 22151;
    // The action that shows the craft panel's view.
    static constexpr int kCraftShowTag = 22152;
    static constexpr int kSaveMenuTag = 9972;
    static constexpr int kPilotRowTag = 22152;
    static constexpr int kMaxAssignButtons = 5;
    static constexpr const char* kTitle = "ASSIGN CRAFT PILOTS";
    static constexpr const char* kEmpty = "No crew are available under this filter setting. Try again?";
    static constexpr const char* kHudTitle = "Small Craft Status";
    static constexpr const char* kAlreadyFlying = "This pilot is already assigned to another Craft.";
    static constexpr const char* kNoSelection = "Select a Pilot for this Fighter.";

    static KVStatusCraftCrewSelect* create(KVStatusMainDelegate* statusDelegate, KVRegionMap* regionMap);
    ~KVStatusCraftCrewSelect() override;
    virtual bool init(KVStatusMainDelegate* statusDelegate, KVRegionMap* regionMap);

    // Why the member may not fly a craft of the type while flying the given
    // number of the ship's craft; empty when it may.
    static std::string pilotRefusal(const KVEGameCharacterModel* member, int craftTypeId, int craftsFlown);
    // The skill lines of the pilot details, in the two columns.
    static std::pair<std::string, std::string> skillColumns(const KVEGameCharacterModel* member);
    // The initiative roll's low and high ends.
    static std::pair<int, int> initiativeRange(int wisdom, int quickness);

    // ---- the table ----
    void refreshTable(bool keepOffset, bool showDetail) override;
    sg::SGNode* buildDetailPanel(int index) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    // 6: a fighter by its job skills; the others as every picker filters.
    bool passesFilter(KVEGameCharacterModel* member, int filterId) override;

    // ---- the craft and their pilots ----
    void buildCraftPanel();
    // The selected member to the craft of the index; false, told, when a
    // rule or the save refused.
    bool assignPilot(int craftIndex);
    // The craft of the index without pilot; false when the save refused.
    bool removePilot(int craftIndex);
    void keyBackClicked() override;

    sg::SGArray* getPilotCandidates() const { return pilotCandidates; }
    sg::SGArray* getCrafts() const { return crafts; }
    KVELinearLayerColumns* getCraftPanel() const { return craftPanel.get(); }
    KVStatusMainDelegate* getStatusDelegate() const { return statusDelegate; }
    KVRegionMapHudEverywhere* getHud() const { return hud; }
    KVEGameCharacterModel* selectedMember();

private:
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    // The star of a row: the member's next star colour, stored.
    void cycleZuzaMark(sg::SGObject* sender);
    void onAssignButton(sg::SGObject* sender);
    void onPilotButton(sg::SGObject* sender);
    void onSave(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;

    // Pinned, the detail area shows the craft; unpinned, the selected pilot.
    void pinToggled() override;
    KVStatusCraftCrewSelect() = default;
    void buildPanels();
    void afterPilotChange();
    bool writePilot(KVEGameSmallCraftModel* craft, int pilot);
    int shipId();
    void buildHud(KVRegionMap* map);
    KVEGameSmallCraftModel* craftAt(int index) const;
    sg::SGNode* buildPilotRow(KVEGameCharacterModel* pilot, int width);
    KVELinearLayerColumns* buildPilotDetail(KVEGameCharacterModel* member);

    KVStatusMainDelegate* statusDelegate = nullptr;
    sg::SGArray* pilotCandidates = nullptr;  // retained
    sg::SGArray* crafts = nullptr;           // retained
    sg::SGRetained<KVELinearLayerColumns> craftPanel;
    KVRegionMapHudEverywhere* hud = nullptr;
};
