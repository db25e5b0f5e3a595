#pragma once

#include <map>
#include <string>

#include "combatreso/KVCombatResoBase.h"

namespace sg {
class SGArray;
}
class KVCombatDelegate;
class KVEGameCharacterModel;
class KVEShipDeckCompartmentModel;
class KVETalentModel;
class KVRegionMap;

// The screen of a crew fight our team won: a boarding of an enemy ship, the
// defence of our own ship against boarders, or a fight without a ship. Its
// init rewards our fighters by the fight's length, counts the scores, hides
// the stash or spore the beaten crew gave away and moves the campaign against
// the Duvori brood; after a boarding the captain may strike two follow-up
// blows (sabotage, panic or a boarding talent) before Depart closes the fight.
class KVCombatResolutionVictoryCrew : public KVCombatResolutionBaseCrew {
public:
    static KVCombatResolutionVictoryCrew* create(KVCombatDelegate* delegate, KVRegionMap* mapHost);
    // Registers the screen with the combat router's table.
    static void registerCombatScreen();

    ~KVCombatResolutionVictoryCrew() override;
    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* mapHost);

    virtual bool isSabotageDone() { return sabotageDone; }
    virtual void setSabotageDone(bool done) { sabotageDone = done; }
    virtual bool isPanicDone() { return panicDone; }
    virtual void setPanicDone(bool done) { panicDone = done; }
    virtual bool isRampageBonusUsed() { return rampageBonusUsed; }
    virtual void setRampageBonusUsed(bool used) { rampageBonusUsed = used; }
    virtual int getOrdersUsed() { return ordersUsed; }
    virtual void setOrdersUsed(int used) { ordersUsed = used; }
    virtual sg::SGArray* getResultRows() { return resultRows; }
    virtual void setResultRows(sg::SGArray* list);
    virtual sg::SGArray* getCombatCharacters() { return combatCharacters; }
    virtual void setCombatCharacters(sg::SGArray* list);
    virtual int getCrewRewarded() { return crewRewarded; }
    virtual void setCrewRewarded(int count) { crewRewarded = count; }
    virtual int getExperienceTotal() { return experienceTotal; }
    virtual void setExperienceTotal(int total) { experienceTotal = total; }
    virtual int getExperienceEach() { return experienceEach; }
    virtual void setExperienceEach(int each) { experienceEach = each; }

    // The command list.
    void showTab(int tabId) override;
    void buildOptionList() override;
    void finishCombat() override;
    int outcomeBlockId() override;
    void runOutcomeBlock() override;

    // The aftermath orders of a boarding.
    void sabotageEnemyShip();
    void panicEnemyCrew();

    // Which kind of victory the fight was.
    bool isDefence();
    bool isBoarding();

    static constexpr const char* kTitle = "VICTORY IN BATTLE, CAPTAIN!";
    static constexpr int kDepart = 1;
    static constexpr int kSabotage = 2;
    static constexpr int kPanic = 3;
    static constexpr int kMaxOrders = 2;
    static constexpr int kSummaryTag = 6640;
    static constexpr int kVandalTrait = 66;
    static constexpr int kDreadEffect = 55;
    static constexpr int kBonusDreadEffect = 18;
    static constexpr float kBlockFade = 0.18f;

private:
    void runCommand(int rowIndex) override;

    void useTalent(int rowIndex, KVETalentModel* talent) override;

    void rewardCombatants();
    // The squad and the experience its fighters were given, as the save
    // holds them.
    void tallyRewards();
    void countScores();
    void addStashOutcome();
    void addBroodOutcome();
    bool winBlockQualifies();
    void addResult(const std::string& title, const std::string& text, const std::string& icon);
    // The follow-up blows struck, the sabotage, the panic and the rampage's
    // extra blow, kept on the fight's row in the step that strikes them, and
    // read back by a screen made again from the save.
    void recordOrders();
    void restoreOrders();
    // The rows drawn now; buildOptionList draws them once the open step, if
    // any, stands.
    void drawOptionList();
    void gatherTalents(bool boarding);
    void addTalentsOf(sg::SGArray* found);
    void mergeTalentRows();

    // The talent's effect (the boarding talents' table); false when it was
    // given back.
    bool applyTalent(KVETalentModel* talent, KVEGameCharacterModel* owner, int skill);
    bool damageNearbyComponent(KVETalentModel* talent, int amount, bool deft);
    bool crushMorale(KVETalentModel* talent, int skill);
    bool woundCrew(KVETalentModel* talent, int skill);
    bool ambush(KVETalentModel* talent, int skill);
    bool rampage(KVETalentModel* talent);
    bool sabotageWeapons(KVETalentModel* talent, int skill);
    bool disableDamaged(KVETalentModel* talent, int skill);
    bool radiationBomb(KVETalentModel* talent, int skill);
    bool strikeDockedCraft(KVETalentModel* talent, KVEGameCharacterModel* owner, int skill);
    bool macabreHarvest(KVETalentModel* talent, int skill);
    bool scientificIntel(KVETalentModel* talent, KVEGameCharacterModel* owner, int skill);
    bool stealIntel(KVETalentModel* talent, KVEGameCharacterModel* owner, int skill);
    // Raises the component's damage by amount (at most 100), saves it and
    // returns its fragment of the detail line.
    std::string damageComponent(KVEShipDeckCompartmentModel* compartment, int amount);
    sg::SGArray* enemyCompartments();
    // The enemy crew as a list, captain first, then officers, then crew.
    sg::SGArray* enemyCrew();
    // The whole enemy crew keyed by member, for the engine's random pick.
    sg::SGDictionary* enemyCrewByMember();
    KVEGameCharacterModel* randomEnemy(sg::SGDictionary* crew);
    int currentPlanetId();

    bool sabotageDone = false;
    bool panicDone = false;
    bool rampageBonusUsed = false;
    int ordersUsed = 0;
    sg::SGArray* resultRows = nullptr;
    sg::SGArray* combatCharacters = nullptr;
    int crewRewarded = 0;
    int experienceTotal = 0;
    int experienceEach = 0;
    // How many holders each offered talent type has.
    std::map<int, int> talentCounts;
};
