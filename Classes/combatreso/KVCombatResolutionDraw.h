#pragma once

#include <string>

#include "combatreso/KVCombatResoBase.h"

namespace sg {
class SGArray;
}
class KVCombatDelegate;
class KVECharacterRankModel;
class KVEGameConflictModel;
class KVELinearLayer;
class KVRegionMap;

// The screen of a ship encounter that ended without a winner: both ships
// withdrew, one of them escaped, the enemy acknowledged us as friends, or an
// officer's talent ended it. Its init applies what the parting costs or
// earns (by the enemy's attitude and its captain's kind), counts the draw,
// gives the crew experience or lets their traits react, and runs the
// galaxy once; the lines are listed under "Continue", which runs the galaxy
// twice more and closes the fight.
class KVCombatResolutionDraw : public KVCombatResolutionBaseShip {
public:
    static KVCombatResolutionDraw* create(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId);
    // Registers the screen with the combat router's table.
    static void registerCombatScreen();

    ~KVCombatResolutionDraw() override;
    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId);

    virtual KVEGameConflictModel* getCaptainConflict() { return captainConflict; }
    virtual void setCaptainConflict(KVEGameConflictModel* conflict);
    virtual KVEGameConflictModel* getQuadrantConflict() { return quadrantConflict; }
    virtual void setQuadrantConflict(KVEGameConflictModel* conflict);
    // The lines of what the parting cost or earned, under "Continue"
    // (retained).
    virtual sg::SGArray* getResultLines() { return resultLines; }
    virtual void setResultLines(sg::SGArray* lines);
    virtual bool isTalentEscape() { return talentEscape; }
    virtual void setTalentEscape(bool escape) { talentEscape = escape; }

    void setUpCombatants();
    // The four partings; each appends its lines to the rows.
    void addNeutralOutcome();
    void addHostileOutcome();
    void addAllianceOutcome();
    void addFriendlyOutcome();
    // Our standing with the rank's faction; factions 0, 50 and 51 are left
    // alone.
    void gainReputation(KVECharacterRankModel* rank, int amount, bool showLine, const std::string& reason);
    void loseReputation(KVECharacterRankModel* rank, int amount, bool showLine);

    void showTab(int tabId) override;
    void buildOptionList() override;
    // The rows drawn now; buildOptionList draws them once the open step, if
    // any, stands.
    void drawOptionList();
    void keyBackClicked() override;
    void keyReleased(int key) override;
    int outcomeBlockId() override;
    // Tested again when it falls due; a block that no longer holds is not
    // played and the screen shows its panels.
    void runOutcomeBlock() override;
    // The common exit, once.
    void finishCombat() override;
    void writeClosingDays() override;

    const std::string& getTitleText() const { return titleText; }
    const std::string& getNarrative() const { return narrative; }

    static constexpr int kContinue = 1;

private:
    void runCommand(int rowIndex) override;

    void useTalent(int, KVETalentModel*) override {}

    void addLine(const std::string& title, const std::string& text, const std::string& icon);
    void runTalentEscape(int drawKind);
    void dubiousHandshake();
    void skipOffTheVoid();
    void hostileParting(bool alliance);
    void reactToDraw();
    void crewExperience(int amount, int awards, const char* format, bool onlyWhenGained);
    const char* professionWord();
    // The Rumors and Conflicts tab: our standing with the ship's and the
    // quadrant's factions, the quadrant's rumour, the conflicts at play.
    void addStandingReport(KVELinearLayer* page);
    void addStandingLines(KVELinearLayer* page, KVECharacterRankModel* rank);
    void addRumorReport(KVELinearLayer* page);
    void addConflictReport(KVELinearLayer* page);

    KVEGameConflictModel* captainConflict = nullptr;
    KVEGameConflictModel* quadrantConflict = nullptr;
    sg::SGArray* resultLines = nullptr;
    bool talentEscape = false;
    bool leaving = false;
    std::string titleText;
    std::string narrative;
};
