#pragma once

#include <string>
#include <vector>

#include "panels/KVCrewPicker.h"

namespace sg {
class SGArray;
class SGDictionary;
class SGLabelBMFont;
class SGNode;
class SGObject;
class SGSprite;
}  // namespace sg
class KVCombatDelegate;
class KVEGameCharacterModel;
class KVELinearLayerColumns;
class KVETalentModel;
class KVRegionMap;
class KVSpineManager;

// The team selection before a crew fight: the eligible crew in a filtered,
// sorted half table on the left, the four combat slots over the fight's
// backdrop on the right. The captain places members into the slots (the
// last team comes back, the Templar always stands), then starts the fight:
// the empty slots are filled from the crew, the combatant rows written and
// the screen hands back to the combat router, which opens the fight.
class KVCombatCrewSelect : public KVCrewPicker {
public:
    static KVCombatCrewSelect* create(KVCombatDelegate* combatDelegate, KVRegionMap* mapHost);
    // Registers the screen with the combat router's table.
    static void registerCombatScreen();

    KVCombatCrewSelect();
    ~KVCombatCrewSelect() override;

    virtual bool init(KVCombatDelegate* combatDelegate, KVRegionMap* mapHost);

    // ---- the table ----
    void refreshTable(bool keepOffset, bool showDetail) override;
    sg::SGNode* buildDetailPanel(int index) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    // Whether a member passes one filter of the filter panel: 6 a fighter,
    // 15 a wing specialist; the others as every picker filters.
    bool passesFilter(KVEGameCharacterModel* member, int filterId) override;

    // ---- the slots ----
    // Where a slot's box stands (its lower right corner): slot 1 nearest the
    // right edge, every box 55 points above the backdrop's bottom edge.
    sg::SGPoint slotBoxPosition(int slot) const;
    void updateSlotBox(int slot, KVEGameCharacterModel* member);
    // Writes a slot's name caption, in the narrower face where the name
    // would run past the slot's breadth.
    void writeSlotName(sg::SGLabelBMFont* name, const std::string& text);
    // The slot the member holds on the team, -1 when none.
    int slotOf(KVEGameCharacterModel* member) const;
    KVEGameCharacterModel* memberInSlot(int slot) const;
    // Puts a member on the team by its preferred slot, the partner slot or
    // the first free of 1, 2, 3, 0; -1 when the team is full.
    int placeMember(KVEGameCharacterModel* member);
    void removeMember(KVEGameCharacterModel* member);

    // Fills the empty slots, writes the combatants and the remembered team,
    // and hands back to the router.
    void startCombat();

    sg::SGArray* getCandidates() const { return candidates; }
    sg::SGDictionary* getTeam() const { return team; }
    int getArmoryLevel() const { return armoryLevel; }
    float getSlotBoxScale() const { return slotBoxScale; }
    sg::SGSprite* getBackdrop() const { return backdropSprite; }

    static constexpr int kSlotBoxTag = 7470;
    static constexpr int kSlotTapTag = 8000;
    static constexpr int kFightMenuTag = 9972;
    static constexpr int kPinStateType = 64;
    static constexpr int kTeamStateType = 80;
    // The parts of a talent row of the detail panel.
    static constexpr int kTalentRowIconTag = 100;
    static constexpr int kTalentRowBadgeTag = 101;
    static constexpr int kTalentRowJobTag = 102;
    static constexpr int kTalentRowNameTag = 200;
    static constexpr int kTalentRowTextTag = 201;
    static constexpr int kTalentRowStatusTag = 202;
    static constexpr int kTalentRowTriggerTag = 301;
    static constexpr int kTalentRowAreaTag = 701;  // and 702, the second
    static constexpr int kTalentRowStripTag = 800;
    static constexpr int kTalentRowFirstMarkTag = 801;  // to 808, left to right
    static constexpr float kTalentRowHeight = 116.0f;

    // One talent of the detail panel: its picture with the crew-combat
    // badge, the job it belongs to, its name, what it does, its cost or
    // readiness, and the strip of the positions it is used from and aimed at.
    sg::SGNode* buildTalentRow(KVETalentModel* talent, KVEGameCharacterModel* member, float width);

protected:
    // Reads the member's fighting talents, preferred slot and gear once.
    void prepareMember(KVEGameCharacterModel* member);
    void buildSlotBoxes();
    void buildPanels();
    void restoreLastTeam();
    bool isTemplar(const KVEGameCharacterModel* member) const;
    void putInSlot(KVEGameCharacterModel* member, int slot);
    void writeCombatant(KVEGameCharacterModel* member, int slot);
    // The detail panel's talents of crew combat and boarding, one row each.
    void addTalentLines(KVELinearLayerColumns* layout, KVEGameCharacterModel* member, float width);

    KVSpineManager* spineManager = nullptr;
    sg::SGArray* candidates = nullptr;
    int gameCombatPendingId = 0;
    sg::SGSprite* backdropSprite = nullptr;
    sg::SGDictionary* team = nullptr;
    KVCombatDelegate* combatDelegate = nullptr;
    KVRegionMap* mapHost = nullptr;
    int armoryLevel = 0;
    float slotBoxScale = 1.0f;
    sg::SGPoint slotBoxSize{0.0f, 0.0f};
    int slotBoxMargin = 20;
    int screenWidth = 0;
    int screenHeight = 0;
    bool started = false;

private:
    // A touch on a row puts its member on the team (or takes them off) while
    // the slots are shown, then selects the row.
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    // The star of a row: the member's mark cycles 0..4 and is stored.
    void cycleZuzaMark(sg::SGObject* sender);
    void onAssignToSlot(sg::SGObject* sender);
    void onSlotBoxTapped(sg::SGObject* sender);
    void moveToLowerSlot(sg::SGObject* sender);
    void moveToHigherSlot(sg::SGObject* sender);
    // ---- the start ----
    void onFight(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;

    // The pin shows or hides the slots; their tap areas follow.
    void pinToggled() override;
};
