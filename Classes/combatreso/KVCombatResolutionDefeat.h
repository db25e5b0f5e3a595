#pragma once

#include <string>

#include "combatreso/KVCombatResoBase.h"

namespace sg {
class SGArray;
}
class KVCombatDelegate;
class KVECharacterRankModel;
class KVRegionMap;

// The screen of a lost or surrendered ship fight. Its init writes what the
// defeat costs (by the row's result type: loot, search, prison, execution,
// the captain killed, disgrace, the ship destroyed, a report), drifts a
// trait and counts the defeat; the screen lists the consequences under
// "Depart". When the defeat ended a permadeath career, leaving returns to
// the bottom of the scene stack instead of closing the fight.
class KVCombatResolutionDefeat : public KVCombatResolutionBaseShip {
public:
    static KVCombatResolutionDefeat* create(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId);
    // Registers the screen with the combat router's table.
    static void registerCombatScreen();

    ~KVCombatResolutionDefeat() override;
    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId);
    virtual bool isGameOver() { return gameOver; }
    virtual void setGameOver(bool over) { gameOver = over; }

    // Lowers our standing with the rank's faction and adds its line;
    // factions 0, 50 and 51 are left alone.
    void addRepLossLine(KVECharacterRankModel* rank, int amount);

    void showTab(int tabId) override;
    void buildOptionList() override;
    // The rows drawn now; buildOptionList draws them once the open step, if
    // any, stands.
    void drawOptionList();
    void keyBackClicked() override;
    void keyReleased(int key) override;
    int outcomeBlockId() override;
    void runOutcomeBlock() override;

    const std::string& getSummaryText() const { return summaryText; }

private:
    void runCommand(int rowIndex) override;

    void useTalent(int, KVETalentModel*) override {}

    // The consequences of the result type; each adds its lines.
    void applyResultType(int resTypeId);
    void addLine(const std::string& title, const std::string& text, const std::string& icon);
    // Experience to picksXp random crew, morale lost by picksMorale, one line.
    void crewAward(int picksXp, int picksMorale, const char* title, const char* format);
    // The permit that protects the hold, raised by a Trade Alliance's ally.
    int effectivePermit(int& allyFactionId);
    void applyLoot();
    void applySearch();
    void applyPrison();
    void applyFatal(int resultType, const char* cause);
    bool lethal();
    void depart();

    bool gameOver = false;
    // Set once the screen has begun to leave.
    bool leaving = false;
    std::string summaryText;
    // The result lines written at init, kept for every rebuild (retained).
    sg::SGArray* resultLines = nullptr;
};
