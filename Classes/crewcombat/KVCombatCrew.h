#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGGeometry.h"
#include "combat/KVCombatRoute.h"
#include "crewcombat/CombatCrewStep.h"
#include "models/crew/KVERetainedMember.h"
#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGLabelBMFont;
class SGLayer;
class SGMenu;
class SGMenuItemSprite;
class SGNode;
class SGSpriteBatchNode;
}  // namespace sg
namespace spine {
class AnimationStateData;
struct Event;
class SkeletonAnimation;
}  // namespace spine
class CCGTextWriterWidget;
class KV2HoverLayer;
class KVCombatDelegate;
class KVEGameCombatPendingModel;
class KVEWeaponModel;
class KVHudBarkBox;
class KVRegionMap;
class KVSpineManager;

// The scene of a crew-to-crew fight: up to four figures a side stand in two
// lines facing each other; every consequence of an action plays out as a
// timed queue of small steps, one served every 0.2 s, the urgent queue
// first. The combat router makes it for a pending crew fight whose player
// combatants are chosen; the scene hands over to the crew result screens
// itself. Health, spirit, slots, initiative and effects are written to the
// save as they change; every step runs under a savepoint, so a failing step
// is undone and logged, and the fight stands still for the game to be made
// again from its save.
class KVCombatCrew : public KVLayer,
                     public KVMapGameActivity,
                     public KVEGridViewDataSource,
                     public KVEGridViewDelegate {
public:
    // Null when the layer cannot be made.
    static KVCombatCrew* create(KVCombatDelegate* combatDelegate, KVRegionMap* mapHost);
    // Registers the scene with the combat router's table.
    static void registerCombatScreen();

    KVCombatCrew();
    ~KVCombatCrew() override;

    virtual bool init(KVCombatDelegate* combatDelegate, KVRegionMap* mapHost);
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    // ---- the step queue ----
    void pushStep(CombatCrewStep step) { stepQueue.push(std::move(step)); }
    void pushUrgentStep(CombatCrewStep step) { urgentStepQueue.push(std::move(step)); }
    KVCrewStepQueue& getStepQueue() { return stepQueue; }
    KVCrewStepQueue& getUrgentStepQueue() { return urgentStepQueue; }
    // Serves one step: the handler runs under a savepoint; a failure rolls
    // the step back, is logged and shown, and the next actor is queued.
    void serveStep(CombatCrewStep& step);
    // The handler of the step's type (types 3, 4 and unknown ones do nothing).
    virtual void dispatchStep(CombatCrewStep& step);
    int getPaused() const { return paused; }
    void setPaused(int value) { paused = value; }
    void resumeSteps();
    void enableInput();
    // Holds the queue until something resumes it.
    void pauseSteps();
    // Holds the queue for delay seconds (fastDelay in fast combat).
    void pauseStepsFor(float delay, float fastDelay);
    // Where a figure of a side (-1 the player, 1 the enemy, else the centre
    // line) stands in a slot.
    sg::SGPoint slotPosition(int side, int index) const;
    // Served steps by type, in order (the log and the tests read them).
    const std::vector<int>& servedStepTypes() const { return m_servedSteps; }
    bool isFastCombat() const;

    // ---- hand-over ----
    void showVictoryScreen(CombatCrewStep& step);
    void showDefeatScreen(CombatCrewStep& step);
    // The fight's result in place of the fight, or the router back.
    void openResult(KVCombatScreen screen);
    // Reloads the talent grid, keeping its scroll offset when asked.
    void reloadTalentGrid(bool keepOffset);
    // Flips the profile's crew-combat speed option and applies it.
    void toggleCombatSpeed();
    int talentPageCount() const;
    int getTalentPage() const { return talentPage; }
    sg::SGLabelBMFont* getPageLabel() const { return pageLabel; }

    // ---- the combatants ----
    void loadCombatants();
    sg::SGDictionary* getPlayerFigures() const { return playerFigures; }
    sg::SGDictionary* getEnemyFigures() const { return enemyFigures; }
    sg::SGArray* getInitiativeOrder() const { return initiativeOrder; }
    static bool compareInitiative(KVCombatCharacterSprite* a, KVCombatCharacterSprite* b);
    KVCombatCharacterSprite* getActiveFigure() const { return activeFigure; }
    // A crew member is to act and the scene waits for the player's order:
    // nothing queued or playing, the grid holding the member's talents.
    bool isAwaitingOrder() const;
    KVEGameCombatPendingModel* pendingCombat() const;
    sg::SGArray* getAutoTalents() const { return autoTalents; }
    // The talents that act by themselves at a fight's start and at each
    // turn's end: at most one per side, the player's first, on the urgent
    // queue as free uses.
    virtual void queueRoundTalents();
    // The figure of the combatant (null when none is in the fight).
    KVCombatCharacterSprite* findFigureByCharacterId(int gameCharacterId);
    // Writes the combatant's slot and initiative row of this fight.
    void writeSlotRow(KVCombatCharacterSprite* figure);

    // ---- toasts and the log ----
    void showToast(const char* title, const char* text);
    virtual void queueLogLine(const std::string& text, int kind);
    virtual void addLogLine(const std::string& text, int kind);
    // A log line of the text in the font: a trimmed line of the font
    // rewritten, or a new one; null when the font cannot be read.
    sg::SGLabelBMFont* makeLogLine(const std::string& text, const char* fontFile);
    sg::SGArray* getLogLines() const { return logLines; }
    sg::SGLayer* getLogLayer() const { return logLayer; }
    int getLogHeight() const { return logHeight; }

    // ---- effects on the field ----
    void onFigureEvent(KVCombatCharacterSprite* figure, spine::SkeletonAnimation* node, const spine::Event* event,
                       bool enemy);
    void showFloatingText(const char* font, sg::SGPoint position, const std::string& text, float extraRise);
    void showCombatText(const std::string& text, sg::SGPoint position, const char* font, sg::SGNode* parent);
    void spawnMuzzleFlash(spine::SkeletonAnimation* node, const std::string& boneName, const char* prefix, int first,
                          int last, float delay, float scale, int sound);
    void spawnBloodSplash(spine::SkeletonAnimation* node, const std::string& boneName, bool xenoBlood);
    void throwGrenade(spine::SkeletonAnimation* node, sg::SGPoint aim);
    void playWeaponSound(int ownSound);
    void playDelayedSound(float delay, int sound);
    // A delayed sound's call: the sound's number travels as the data.
    void playSoundOfData(sg::SGNode* node, void* data);
    sg::SGPoint figureTextPoint(KVCombatCharacterSprite* figure) const;

    // ---- damage, morale and particles ----
    bool applyDamage(KVCombatCharacterSprite* figure, int damage, bool pierced);
    int applyMoraleDamage(KVCombatCharacterSprite* figure, int amount);
    void showHealthChange(KVCombatCharacterSprite* figure, int change);
    void showSpiritChange(KVCombatCharacterSprite* figure, int change);
    sg::SGNode* spawnParticleEffect(const std::string& file, sg::SGPoint point, int z, float scale, float angle);
    sg::SGDictionary* getParticlePool() const { return particlePool; }

    // ---- turns and initiative ----
    void startTurn(CombatCrewStep& step);
    int spendInitiative(KVCombatCharacterSprite* figure, int cost);
    void showInitiativeMark(KVCombatCharacterSprite* figure, bool turnStart);
    // Three blasts below a dying machine. A fight's blasts wait 0.2 s and
    // sound 0.3 s later each; the blasts of a lost vault show at once and
    // sound one after another (0.2, 0.4 and 0.6 s).
    void explodeMachine(KVCombatCharacterSprite* figure, bool vaultBlast = false);

    // ---- effects on combatants and their display ----
    void applyEffect(int effectId, int turns, KVCombatCharacterSprite* figure);
    void refreshEffectTotals(KVCombatCharacterSprite* figure);
    void refreshFigureStatus(KVCombatCharacterSprite* figure);

    // ---- animations and the next actor ----
    void setUpFigureAnimations(KVCombatCharacterSprite* figure);
    void nextActor(CombatCrewStep& step);
    void clearOrder();
    // An enemy's turn: one usable talent with its target drawn at random;
    // else a shuffle towards its preferred slot, a self talent, or a pass.
    virtual void runEnemyTurn(CombatCrewStep& step);
    // Sort orders of the enemy's targets: the smaller share of health, the
    // less spirit first.
    static bool compareHealthFraction(KVCombatCharacterSprite* a, KVCombatCharacterSprite* b);
    static bool compareSpirit(KVCombatCharacterSprite* a, KVCombatCharacterSprite* b);

    // ---- support talents, flight and morale attacks ----
    void beginHealStep(CombatCrewStep& step);
    void resolveHealStep(CombatCrewStep& step);
    void removeFigureStep(CombatCrewStep& step);
    void beginMoraleDamageStep(CombatCrewStep& step);
    void resolveMoraleDamageStep(CombatCrewStep& step);
    // Takes the figure's effect icons (and their hover) off the overlay.
    void removeEffectIcons(KVCombatCharacterSprite* figure);
    // The figures a talent acts on: the step's target for a single-target
    // talent, else every figure of the side within the talent's reach.
    std::vector<KVCombatCharacterSprite*> gatherTalentTargets(const CombatCrewStep& step, KVETalentModel* talent,
                                                              int side);
    void purgeEffectsByResult(KVETalentModel* talent, KVCombatCharacterSprite* target,
                              KVCombatCharacterSprite* actor);
    // Queues the one-slot shift a talent makes; false when nothing moves.
    bool queueTalentMove(KVCombatCharacterSprite* moving, int change, int side, bool ownMove);
    void finishTalentAction(const CombatCrewStep& step);

    // ---- deaths and the ends of a fight ----
    void checkDeathsStep(CombatCrewStep& step);
    void victoryStep();
    void defeatStep(CombatCrewStep& step);
    void storyBlockStep(CombatCrewStep& step);
    void showEndBanner(int kind, const std::string& title, const std::string& subtitle);
    // A dead captain ends the fight's work at once (the memorial follows).
    bool isCareerOver() const { return careerOver; }
    // The acting combatant gives up the rest of its action (10 points).
    void passTurn(KVCombatCharacterSprite* figure);
    sg::SGArray* getGridTalents() const { return gridTalents; }
    std::shared_ptr<spine::AnimationStateData> getAnimationMix(int index) const { return animationMixes[index]; }

    // ---- the talent grid ----
    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    void gridItemHoverBegan(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell, int itemIndex,
                            const sg::SGPoint& location) override;
    void gridHoverEnded(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    // The choice of grid entry i, as a click on its cell makes it.
    void chooseGridItem(int itemIndex);
    // The box that explains a talent of the grid, for the figure that uses it.
    sg::SGNode* buildTalentHover(KVETalentModel* talent, KVCombatCharacterSprite* figure);
    // The weapon the figure's combatant uses for the talent, chosen once and
    // kept on the talent; null when none serves.
    KVEWeaponModel* weaponForTalent(KVCombatCharacterSprite* figure, KVETalentModel* talent);
    void showMoveTargets();
    int getSelectedTalentIndex() const { return selectedTalentIndex; }
    sg::SGNode* getOpenPanel() const { return openPanel; }
    int getPanelOpen() const { return panelOpen; }
    sg::SGLabelBMFont* getCostLabel() const { return costLabel; }

    // ---- selectors, crew panels and the player's orders ----
    void buildSelectors();
    // The selector of a place: tags 1-4 the crew's slots 0-3, 5-8 the enemy's.
    sg::SGMenuItemSprite* getSelector(int tag) const;
    sg::SGNode* getActiveMarker() const { return activeMarker; }
    void showCrewPanel(KVCombatCharacterSprite* figure, int side);
    bool togglePanelBlocker();

    // ---- attacks and moves ----
    // One opposed roll of a weapon or grenade attack: 1 a hit, 0 a tie, -1
    // a miss or a block; writes its dice line.
    virtual int rollAttack(KVCombatCharacterSprite* attacker, KVETalentModel* talent,
                           KVCombatCharacterSprite* defender);
    void logPhysicalDamage(KVCombatCharacterSprite* attacker, KVCombatCharacterSprite* target, KVETalentModel* talent,
                           bool melee, int weaponDamage, int weaponDamageDice, float mult, int damage,
                           int soakPercent, bool pierced, float critical, int pierce, const std::string& kind);
    void logElementalDamage(int amount, int soak, int dealt, const std::string& kind);
    void logHit(KVCombatCharacterSprite* attacker, KVCombatCharacterSprite* target, KVETalentModel* talent,
                int damage, bool pierced);
    void moveStep(CombatCrewStep& step);
    void moveDoneStep(CombatCrewStep& step);
    void beginAttackStep(CombatCrewStep& step);
    void resolveAttackStep(CombatCrewStep& step);
    // The attacker, then what the attack sets in motion (the second half of
    // the attack step).
    void finishAttackStep(CombatCrewStep& step, KVEWeaponModel* weapon, int hitCount, bool someoneDied);
    sg::SGPoint getAimPoint() const { return aimPoint; }
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}
    KVEGridView* getTalentGrid() const { return talentGrid; }
    sg::SGLayer* getOverlayLayer() const { return overlayLayer; }
    sg::SGSpriteBatchNode* getBatchNode() const { return batchNode; }
    sg::SGPoint getSlotSpacing() const { return slotSpacing; }
    const std::map<int, int>& getKeyActions() const { return keyActions; }
    const std::map<int, std::string>& getKeyNames() const { return keyNames; }
    CCGTextWriterWidget* getTurnBanner() const { return turnBanner; }

    // Tags of the scene's nodes.
    static constexpr int kTopMenuTag = 2005;
    static constexpr int kLogBackgroundTag = 8200;
    static constexpr int kToastTitleTag = 21000;
    static constexpr int kToastTextTag = 21001;
    static constexpr int kToastBackgroundTag = 21002;
    static constexpr int kHealthBarTag = 1000;
    static constexpr int kMoraleBarTag = 1001;
    static constexpr int kInitiativeLabelTag = 1002;
    static constexpr int kHardnessLabelTag = 1003;
    static constexpr int kPenetrationLabelTag = 1004;
    static constexpr int kInitiativeIconTag = 1006;
    static constexpr int kPopupTextTag = 9999;
    // The box of a combat speed the profile refused to store.
    static constexpr int kSpeedRefusedTag = 21600;

protected:
    // The parts of init.
    void buildField();
    void buildHeaderAndFooter();
    void readKeyBindings();
    void buildGridAndPager();
    void buildStatusBox(KVCombatCharacterSprite* figure, float factor);
    void installFigureHooks(KVCombatCharacterSprite* figure);
    void queueOpeningSteps();
    int rowOffset() const { return combatScale < 1.0f ? 130 : 200; }
    void showTalentPage();
    int barWidth() const { return static_cast<int>(0.7f * slotSpacing.x); }
    void closeRanks(sg::SGDictionary* figures, int side, bool& moved);
    void startFigureAnimations();

    int sceneHeight = 0;
    int sceneWidth = 0;
    // The footer's size once it is sized to the window.
    sg::SGSize footerSize{0.0f, 0.0f};
    KVRegionMap* mapHost = nullptr;
    KVHudBarkBox* barkBox = nullptr;
    sg::SGDictionary* particlePool = nullptr;
    std::shared_ptr<spine::AnimationStateData> animationMixes[4];
    bool figureAnimationsStarted = false;
    float combatScale = 1.0f;
    sg::SGPoint slotSpacing{0.0f, 0.0f};
    sg::SGSpriteBatchNode* batchNode = nullptr;
    sg::SGLayer* overlayLayer = nullptr;
    CCGTextWriterWidget* turnBanner = nullptr;
    sg::SGArray* logLines = nullptr;
    sg::SGArray* logLabels = nullptr;
    // Lines trimmed off the log, by font file, written anew for later lines:
    // a fight adds lines on every strike.
    sg::SGDictionary* spareLogLines = nullptr;
    std::vector<int> logEntries;
    sg::SGLayer* logLayer = nullptr;
    int logHeight = 0;
    sg::SGNode* openPanel = nullptr;
    KVEGridView* talentGrid = nullptr;
    int gridScrollY = 0;
    int talentCount = 0;
    int selectedTalentIndex = -1;
    sg::SGArray* gridTalents = nullptr;
    sg::SGArray* autoTalents = nullptr;
    int talentPage = 1;
    sg::SGMenu* pagerMenu = nullptr;
    sg::SGLabelBMFont* pageLabel = nullptr;
    KVCombatDelegate* combatDelegate = nullptr;
    int rowBaseY = 0;
    sg::SGDictionary* playerFigures = nullptr;
    sg::SGDictionary* enemyFigures = nullptr;
    sg::SGArray* initiativeOrder = nullptr;
    KVCrewStepQueue stepQueue;
    KVCrewStepQueue urgentStepQueue;
    int paused = 0;
    KVCrewStepClock stepClock;
    sg::SGPoint aimPoint{0.0f, 0.0f};
    int panelOpen = 0;
    KVSpineManager* spineManager = nullptr;
    KVCombatCharacterSprite* activeFigure = nullptr;
    sg::SGNode* activeMarker = nullptr;
    sg::SGLabelBMFont* costLabel = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    std::map<int, int> keyActions;
    std::map<int, std::string> keyNames;
    sg::SGMenuItemSprite* crewSelectors[4] = {nullptr, nullptr, nullptr, nullptr};
    sg::SGMenuItemSprite* enemySelectors[4] = {nullptr, nullptr, nullptr, nullptr};
    // The attack whose animation is playing, for the weapon-fire events.
    struct PendingAttack {
        KVRetained<KVCombatCharacterSprite> attacker;
        KVRetained<KVCombatCharacterSprite> target;
        KVRetained<KVETalentModel> talent;
        int mode = -1;
        int cost = -1;
    } pendingAttack;

    bool careerOver = false;

private:
    void closeOpenPanel(sg::SGObject* sender);
    void openShipStatus(sg::SGObject* sender);
    void openSurrender(sg::SGObject* sender);
    // The talent grid's pages: one row each, "page/total" beside the pager.
    void pageUp(sg::SGObject* sender);
    void pageDown(sg::SGObject* sender);
    virtual void toggleCombatLog(sg::SGObject* sender);
    // The Surrender button: refused in scripted fights, else asks while one
    // of the crew is to act.
    void requestSurrender(sg::SGObject* sender);
    void modalBoxClosed(int tag, int button) override;
    // A left click on a cell chooses (or withdraws) the talent; resting on
    // it shows its box, a right click pins the box.
    void gridItemTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                         int itemIndex) override;
    void gridItemRightClicked(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                              int itemIndex) override;
    // A click on a place: the chosen talent or move becomes a queued step,
    // or is refused (with a toast when the rule has words).
    void targetSelected(sg::SGObject* selector);

    std::vector<int> m_servedSteps;
};
