#pragma once

#include <string>

#include "combatreso/KVCombatResoBase.h"

namespace sg {
class SGArray;
}
class KVCombatDelegate;
class KVECharacterRankModel;
class KVRegionMap;

// The screen of a crew fight our team lost: defending our own ship against
// boarders, boarding another ship, or a fight without a ship. Its init counts
// the defeat, and when the fight was aboard our ship sabotages the
// compartment it was fought in and lays Crippling Dread on the ship; a
// boarding party that came for the cargo takes all of it. The consequences
// are listed under "Depart", which closes the fight; a crew defeat never ends
// the career.
class KVCombatResolutionDefeatCrew : public KVCombatResolutionBaseCrew {
public:
    static KVCombatResolutionDefeatCrew* create(KVCombatDelegate* delegate, KVRegionMap* mapHost);
    // Registers the screen with the combat router's table.
    static void registerCombatScreen();

    ~KVCombatResolutionDefeatCrew() override;
    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* mapHost);
    virtual sg::SGArray* getResultLines() { return resultLines; }
    virtual void setResultLines(sg::SGArray* lines);

    void showTab(int tabId) override;
    void buildOptionList() override;
    // The rows drawn now; buildOptionList draws them once the open step, if
    // any, stands.
    void drawOptionList();
    int outcomeBlockId() override;
    void runOutcomeBlock() override;

    static constexpr const char* kTitle = "DEFEAT IN BATTLE, CAPTAIN!";
    // The account of the fight on the orders page.
    static constexpr int kSummaryTag = 6640;
    // The boarders' resAltTypeId when they came for our cargo.
    static constexpr int kCargoTheft = 1001;
    static constexpr int kCripplingDread = 55;
    static constexpr int kCripplingDreadTurns = 4;
    static constexpr float kBlockFade = 0.18f;

private:
    void runCommand(int rowIndex) override;

    void useTalent(int, KVETalentModel*) override {}

    void addLine(const std::string& title, const std::string& text, const std::string& icon);
    void applyConsequences();
    bool lossBlockQualifies();

    sg::SGArray* resultLines = nullptr;
};
