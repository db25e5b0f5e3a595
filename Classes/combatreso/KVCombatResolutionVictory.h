#pragma once

#include <functional>
#include <map>
#include <string>

#include "combat/KVCombatResoVicDel.h"
#include "combatreso/KVCombatResoBase.h"

namespace sg {
class SGArray;
class SGNode;
}
class KVCombatDelegate;
class KVECharacterRankModel;
class KVEGameConflictModel;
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
    // The profit bonus of a ransom or a salvage, and the credit and
    // reputation bonus of war support, that talents used earlier added.
    virtual int getBonusPercent() { return bonusPercent; }
    virtual void setBonusPercent(int percent) { bonusPercent = percent; }
    virtual int getSupportBonusPercent() { return supportBonusPercent; }
    virtual void setSupportBonusPercent(int percent) { supportBonusPercent = percent; }

    // What may be done with the beaten ship; each adds its lines and
    // rebuilds the orders.
    void ransomEnemy();
    void destroyEnemy();
    void salvageWreck();
    // Pumps the beaten ship's fuel into our tanks, as much as they hold.
    void takeFuel();
    // The loot screen over this one, in a new scene; it reports back through
    // the link.
    void openLootCargo();
    // The conscript screen over this one, the same way.
    void openConscriptCrew();
    // A Junker captain repairs two damaged components with the scrap.
    void repairWithJunker();

    // A prize claim's terms, worked out when its row is built: the court
    // fee, the faction whose court judges it, the standing at risk with the
    // enemy's faction and the war that justifies it.
    struct PrizeClaim {
        int fee = 0;
        int courtFactionId = 0;
        int repRisk = 0;
        int conflictId = 0;
    };
    void prepareClaimTalent(KVECharacterRankModel* courtRank, KVETalentModel* talent, int shipCost,
                            KVEGameConflictModel* conflict);
    PrizeClaim claimOf(KVETalentModel* talent);
    virtual int getSmugglerSearchCount() { return smugglerSearchCount; }
    virtual bool isIntelTaken() { return intelTaken; }
    virtual bool isShipBombed() { return shipBombed; }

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
    int outcomeBlockId() override;
    // Two galaxy updates, in the step that closes the fight.
    void writeClosingDays() override;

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
    static constexpr float kSubScreenFade = 0.18f;

private:
    void runCommand(int rowIndex) override;

    void useTalent(int rowIndex, KVETalentModel* talent) override;

    void openSubScreen(sg::SGNode* screen);
    void awardCrewExperience();
    void applyWinBlockCodes();
    // What the screen has done so far, kept with the fight's row in the
    // step that did it; and read back by a screen made again from the save,
    // with the lines it told, under an "Already Recorded" line.
    void recordOutcome();
    void restoreOutcome();
    // A report of the loot or conscript screen, written and recorded in a
    // step of its own; a refusal is logged (the game is made again).
    void reportStep(const char* what, const std::function<void()>& write);
    void applyFactionConsequences();
    void addOrder(const std::string& title, const std::string& text, const std::string& icon, int commandId);
    void addTalentsOfAction(int actionType);
    void addSpoils();
    void addWreck();
    void addTalentRows();
    // The trait sentences of a ransom or a destruction.
    std::string moraleReactions(int peaceMorale, int mercilessMorale, bool ransom);
    int salvageValue(double share);
    void salvageOrdinary(int vulturePercent, int vultureCount, const std::string& vultureName);
    void salvageXeno(int vulturePercent, int vultureCount, const std::string& vultureName);
    // The salvage bay's bonus on value; its line, its wear.
    int salvageBay(int value);
    void bookMoney(int amount);
    void advanceBroodScore();
    // Runs one order under its savepoint: all of its writes or none.
    void runOrder(int commandId);
    void addPrizeClaims();
    // The talent's effect; false when it did not activate (the talent stays
    // ready). after: the order it leads to (Destroy, Salvage or none).
    bool applyTalent(KVETalentModel* talent, int& after);
    bool claimPrize(KVETalentModel* talent);
    void talentLine(KVETalentModel* talent, const std::string& title, const std::string& text);
    // A result line told inside a step joins the list once the step stands;
    // one undone with its step is never shown.
    void postResultLine(KVEGenericTableItem* item);
    // The rows drawn now; buildOptionList draws them once the open step, if
    // any, stands, after the lines it posted.
    void drawOptionList();

    sg::SGArray* resultLines = nullptr;
    bool reputationLost = false;
    bool spoilsClaimed = false;
    int ransomPaid = 0;
    int crewXpGained = 0;
    int repLostTotal = 0;
    int bonusPercent = 0;
    int supportBonusPercent = 0;
    int smugglerSearchCount = 0;
    bool intelTaken = false;
    bool shipBombed = false;
    std::map<const KVETalentModel*, PrizeClaim> claims;
    std::string headerText;
};
