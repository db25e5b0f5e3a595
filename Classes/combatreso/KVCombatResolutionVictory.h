#pragma once

#include <string>

#include "combat/KVCombatResoVicDel.h"
#include "combatreso/KVCombatResoBase.h"

namespace sg {
class SGArray;
}
class KVCombatDelegate;
class KVECharacterRankModel;
class KVRegionMap;

// The screen of a won ship fight. Its init grants the crew their
// experience, applies the win block's result codes, costs or earns
// reputation by the beaten captain's kind, marks the mission step and
// counts the victory; then it offers what may still be done with the beaten
// ship and lists what has been decided. Leave closes the fight.
class KVCombatResolutionVictory : public KVCombatResolutionBaseShip, public KVCombatResoVicDel {
public:
    static KVCombatResolutionVictory* create(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId);
    // Registers the screen with the combat router's table.
    static void registerCombatScreen();

    ~KVCombatResolutionVictory() override;
    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId);

    virtual sg::SGArray* getResultLines() { return resultLines; }
    virtual void setResultLines(sg::SGArray* lines);
    virtual bool isReputationLost() { return reputationLost; }
    virtual void setReputationLost(bool lost) { reputationLost = lost; }
    virtual bool isSpoilsClaimed() { return spoilsClaimed; }
    virtual void setSpoilsClaimed(bool claimed) { spoilsClaimed = claimed; }
    virtual int getRansomPaid() { return ransomPaid; }
    virtual void setRansomPaid(int paid) { ransomPaid = paid; }
    virtual int getCrewXpGained() { return crewXpGained; }
    virtual void setCrewXpGained(int xp) { crewXpGained = xp; }
    virtual int getRepLostTotal() { return repLostTotal; }
    virtual void setRepLostTotal(int total) { repLostTotal = total; }

    // The reputation lines; factions 0, 50 and 51 are left alone.
    void addRepGainLine(KVECharacterRankModel* rank, int amount, const std::string& reason);
    void addRepLossLine(KVECharacterRankModel* rank, int amount, const std::string& reason);
    void addRankLossLine(KVECharacterRankModel* change);

    // The sub-screens' link.
    void refreshOrders() override { buildOptionList(); }
    void addResultRow(KVEGenericTableItem* item) override;
    void loseReputation(int amount) override;
    void gainReputation(int amount) override;
    int takeLoot(int units) override;

    // The command list.
    void showTab(int tabId) override;
    void buildOptionList() override;
    void useTalent(int rowIndex, KVETalentModel* talent) override;
    void runCommand(int rowIndex) override;
    int outcomeBlockId() override;
    // Two galaxy updates, then the common exit.
    void finishCombat() override;

    // The header over the rows, as built last.
    const std::string& getHeaderText() const { return headerText; }

    static constexpr const char* kTitle = "VICTORY IN BATTLE, CAPTAIN!";
    static constexpr int kLeave = 1;
    static constexpr int kLootCargo = 2;
    static constexpr int kConscriptCrew = 3;
    static constexpr int kRansom = 4;
    static constexpr int kDestroy = 5;
    static constexpr int kSalvage = 6;
    static constexpr int kTakeFuel = 7;

private:
    void awardCrewExperience();
    void applyWinBlockCodes(bool settled);
    void applyFactionConsequences();
    void addOrder(const std::string& title, const std::string& text, const std::string& icon, int commandId);
    void addTalentsOfAction(int actionType);
    void addSpoils();
    void addWreck();
    void addTalentRows();

    sg::SGArray* resultLines = nullptr;
    bool reputationLost = false;
    bool spoilsClaimed = false;
    int ransomPaid = 0;
    int crewXpGained = 0;
    int repLostTotal = 0;
    std::string headerText;
};
