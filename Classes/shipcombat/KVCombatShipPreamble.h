#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/KVLayerCommandList.h"

namespace sg {
class SGArray;
}
class KVCombatDelegate;
class KVECharacterRankModel;
class KVEGameCombatPendingModel;
class KVEGameConflictModel;
class KVEGenericTableItem;
class KVELinearLayer;
class KVMapShipSprite;
class KVRegionMap;
class KVRegionMapHudEverywhere;
class KVTurnProcessor;

// The encounter before a ship fight: who has been met and how they stand to
// us, what meeting them does to the crew, an optional story block played
// first, and the captain's options (fight, surrender, bribe, retreat, demand
// tribute, acknowledge, the crew's encounter talents). A choice writes the
// pending combat row, commits and pops back to the combat router, or keeps
// the screen open with a new result line. Two more tabs report the two ships
// and the politics that weigh on the meeting.
class KVCombatShipPreamble : public KVLayerCommandList {
public:
    // Row ids of the orders tab.
    static constexpr int kFight = 1;
    static constexpr int kSurrender = 2;
    static constexpr int kBribe = 3;
    static constexpr int kRetreat = 4;
    static constexpr int kTribute = 5;
    static constexpr int kNoAction = 6;
    static constexpr int kAcknowledge = 7;
    // Row kinds: commands, talents, and the result lines that close offers.
    static constexpr int kCommandRow = 1;
    static constexpr int kTalentRow = 2;
    static constexpr int kNoTributeLine = 3;
    static constexpr int kTributePaidLine = 5;
    static constexpr int kScanLine = 6;
    static constexpr int kSurrenderPrompt = 1;
    static constexpr int kScannerTag = 6640;
    static constexpr int kNavigateAction = 6001;
    static constexpr const char* kTitle = "ARC SENSOR CONTACT, CAPTAIN!";

    // Null when the screen cannot be built.
    static KVCombatShipPreamble* create(KVCombatDelegate* delegate, KVRegionMap* mapHost);
    // Registers the screen with the combat router's table.
    static void registerCombatScreen();

    KVCombatShipPreamble() = default;
    ~KVCombatShipPreamble() override;

    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* mapHost);
    virtual void loadEncounter();

    void onEnterTransitionDidFinish() override;
    virtual void playPreBlock();
    // Only the Navigate key, which retreats; this screen does not scroll its
    // tables by key.
    void keyReleased(int keyCode) override;

    // The command list's slots.
    void showTab(int tab) override;
    void buildOptionList() override { buildCommands(); }

    // The orders tab, its offers and the contact report.
    virtual void buildCommands();
    virtual void confirmSurrender();
    virtual void payBribe();
    virtual void demandTribute();
    virtual void leaveEncounter(int kind);
    virtual void onTalentCommandChosen(int row, KVETalentModel* talent);
    virtual std::string surrenderTitle();
    virtual std::string surrenderDescription();
    // The report pages.
    virtual void buildShipReport();
    virtual void buildPoliticsReport();

    int getHostilityTraitId() const { return hostilityTraitId; }
    int getBribePrice() const { return bribePrice; }
    int getTributePrice() const { return tributePrice; }
    int getTributeCount() const { return tributeCount; }
    KVMapShipSprite* getEnemyShipSprite() const { return enemyShipSprite; }
    KVECharacterRankModel* getShipFactionRank() const { return shipFactionRank; }
    KVECharacterRankModel* getQuadrantFactionRank() const { return quadrantFactionRank; }
    sg::SGArray* getEncounterResults() const { return encounterResults; }
    KVRegionMapHudEverywhere* getHud() const { return hud; }
    bool isPreBlockDue() const { return preBlockDue; }
    bool isPreBlockShown() const { return preBlockShown; }
    const std::string& getScannerText() const { return scannerText; }
    // What the last report page listed, line by line (for the log and tests).
    // The last failure a choice reported; empty when none.
    const std::string& getLastFailure() const { return lastFailure; }

private:
    void runCommand(int row) override { onCommandChosen(row); }
    // The choices.
    virtual void onCommandChosen(int row);

    void modalBoxClosed(int tag, int answer) override;
    void useTalent(int row, KVETalentModel* talent) override { onTalentCommandChosen(row, talent); }

    KVEGameCombatPendingModel* pending();
    KVMapShipSprite* playerShip();
    KVTurnProcessor* turns();
    int currentTurn();
    int money();
    int disposition();
    bool captainHasTrait(int traitId);
    void commit();
    void popToRouter();
    void addResult(const std::string& title, const std::string& text, const std::string& image, int kind, int id);
    KVEGenericTableItem* addRow(const std::string& title, const std::string& text, const std::string& image, int kind,
                                int id, bool disabled);
    void applyXenoContact();
    bool preBlockQualifies();
    void showOrdersPanel(bool shown);
    void redrawContactPanel();
    void writePending();
    // Runs a choice under a savepoint; a database failure undoes it, is
    // reported and leaves the screen usable. False when it failed.
    bool underSavepoint(const char* name, const std::function<void()>& choice);
    // The report pages' frame and lines.
    // Talent cases.
    void hyperwarpApproach(KVETalentModel* talent);
    void scanCargo(KVETalentModel* talent, const std::string& image);
    void disengage(KVETalentModel* talent);
    void forgeSignature(KVETalentModel* talent, const std::string& image);
    bool extort(KVETalentModel* talent, const std::string& image);
    bool dumpCargo();

    KVCombatDelegate* combatDelegate = nullptr;
    int hostilityTraitId = -1;
    int bribePrice = 500;
    int tributePrice = 300;
    int tributeCount = 0;
    KVMapShipSprite* enemyShipSprite = nullptr;
    KVRegionMapHudEverywhere* hud = nullptr;
    KVECharacterRankModel* shipFactionRank = nullptr;
    KVECharacterRankModel* quadrantFactionRank = nullptr;
    KVEGameConflictModel* shipFactionConflict = nullptr;
    KVEGameConflictModel* quadrantFactionConflict = nullptr;
    sg::SGArray* encounterResults = nullptr;
    bool preBlockDue = false;
    bool preBlockShown = false;
    std::string scannerText;
    std::string attitudeText;
    std::string lastFailure;
};
