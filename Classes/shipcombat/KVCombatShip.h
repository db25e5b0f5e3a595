#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGGeometry.h"
#include "base/SGRetained.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVERetainedMember.h"
#include "shipcombat/CombatShipStep.h"
#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"
#include "ui/KVSpineManager.h"

namespace sg {
class SGArray;
class SGDictionary;
class SGLabelBMFont;
class SGLayer;
class SGMenu;
class SGMenuItemSprite;
class SGParticleSystemQuad;
class SGSprite;
class SGSpriteBatchNode;
class SGFiniteTimeAction;
}  // namespace sg
namespace spine {
class Bone;
class SkeletonAnimation;
}
class KV2HoverLayer;
class KVCombatDelegate;
class KVECharacterRankModel;
class KVEGameCombatPendingModel;
class KVEShipDeckCompartmentModel;
class KVESavepoint;
class KVEShipEffectModel;
class KVHudBarkBox;
class KVRegionMap;
class KVSpineManager;

// The property pairs of the scene: a getter and a setter each.
#define KV_COMBAT_FIELD(Type, Name, member) \
public:                                     \
    Type get##Name() const { return member; } \
    void set##Name(Type value) { member = value; }

// Setters that retain the new object and release the old one.
#define KV_COMBAT_RETAINED(Type, Name, member) \
public:                                        \
    Type* get##Name() const { return member; } \
    void set##Name(Type* value) { retainMember(member, value); }

// The scene of a ship-to-ship fight: the player's ship on the left, the
// pending combat's enemy ship on the right, their crews, launched craft and
// weapons, a footer of order grids and buttons, and a timed queue of steps
// that plays the turns out. The combat router makes it for a pending ship
// fight in state 0.
class KVCombatShip : public KVLayer,
                     public KVMapGameActivity,
                     public KVEGridViewDataSource,
                     public KVEGridViewDelegate {
public:
    // Null when the scene cannot be made.
    static KVCombatShip* create(KVCombatDelegate* delegate, KVRegionMap* mapHost);
    // Registers the scene with the combat router's table.
    static void registerCombatScreen();

    KVCombatShip();
    ~KVCombatShip() override;

    // ---- the frame and its step queue ----
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void showHeadline(const std::string& text);
    virtual bool init(KVCombatDelegate* delegate, KVRegionMap* mapHost);

    // Steps of the fight, served by the frame update.
    void pushStep(CombatShipStep step) { stepQueue.push(std::move(step)); }
    void pushPriorityStep(CombatShipStep step) { priorityStepQueue.push(std::move(step)); }
    // Holds the queue for the seconds, then resumes it (fast combat skips
    // the hold unless kept).
    void pauseSteps(float seconds, bool evenWhenFast);
    void resumeSteps();
    // A step handler; a step the scene cannot serve yet is logged and
    // dropped. Exposed so that the handlers of the turn plug in here.
    virtual void runStep(CombatShipStep& step);
    KVCombatStepHeap& getStepQueue() { return stepQueue; }
    KVCombatStepHeap& getPriorityStepQueue() { return priorityStepQueue; }
    std::vector<CombatShipStep>& getEnemyWeaponOrders() { return enemyWeaponOrders; }
    std::vector<CombatShipStep>& getPlayerWeaponOrders() { return playerWeaponOrders; }
    std::vector<int>& getLastTurnWeaponOrders() { return lastTurnWeaponOrders; }
    int getStepsPaused() const { return stepsPaused; }
    void setStepsPaused(int paused) { stepsPaused = paused; }
    float getStepTimer() const { return stepClock.timer(); }
    // Steps taken by type, in order (the log and the tests read them).
    const std::vector<int>& takenStepTypes() const { return m_takenSteps; }

    // ---- the combatants ----
    void loadLaunchedCraft(KVMapShipSprite* shipSprite, sg::SGArray* craftList);
    // The fight already decided before the first turn; queues its notice.
    virtual bool checkCombatEnd();
    const std::map<int, int>& getKeyActions() const { return keyActions; }
    const std::map<int, std::string>& getActionKeyNames() const { return actionKeyNames; }
    KVEGameCombatPendingModel* pendingCombat() const;
    bool isFastCombat() const;

    // ---- figures and effects ----
    virtual spine::SkeletonAnimation* buildShipFigure(KVMapShipSprite* ship);
    // The screen point of a craft position 1 to 8 in a zone (-1 the
    // player's, on the left; others mirrored); (0, 0) outside 1 to 8.
    sg::SGPoint craftSlotPosition(int slot, int side) const;
    // 0.6 in fast ship combat, else 1: most effect times are scaled by it.
    float speedFactor() const;
    // The side of the ship that carries the craft (its row's state value).
    int craftOwnerSide(KVCombatCraftSprite* marker) const;

    // ---- craft markers and ship points ----
    // The first marker of the craft, the player's list first; null if none.
    KVCombatCraftSprite* findCraftMarker(int craftId) const;
    bool hasCraftMarker(int craftId, bool playerSide) const;
    // The enemy's craft out or ordered out this turn.
    int countEnemyCraftOut() const;
    // The point near a ship where its arrows and attack runs are laid out.
    sg::SGPoint shipAnchorPoint(KVMapShipSprite* ship) const;
    // One of the ship's four hit bones, drawn at random, on the screen.
    sg::SGPoint randomHitPoint(KVMapShipSprite* ship);
    // A bone's world point on a skeleton, placed from a base node.
    static sg::SGPoint bonePoint(sg::SGNode* skeleton, const spine::Bone* bone, sg::SGNode* base);
    // The ship's component sums and its weapons' damage read again.
    void refreshShipComponents(KVMapShipSprite* ship);
    void playCraftAppear(KVCombatCraftSprite* marker);
    // Takes over one reference to the marker: its figure shakes, explodes,
    // fades and leaves the scene 3 s later, which lets the marker go.
    void destroyCraftMarker(KVCombatCraftSprite* marker);
    void removeDestroyedCraft(sg::SGNode* node, void* marker);

    // ---- craft figures ----
    // The craft's skeleton in a new holder node at its position, with its
    // grid icon and hover; the caller stores it in the marker.
    virtual spine::SkeletonAnimation* setupCraft(KVCombatCraftSprite* marker);
    // A free position of the zone: the outer ones first in the craft's own
    // zone, the middle ones first in the other; -1 when the zone is full.
    int findFreeCraftSlot(KVCombatCraftSprite* marker, int side) const;
    void playCraftLaunch(KVCombatCraftSprite* marker);
    void moveCraftToSlot(KVCombatCraftSprite* marker, int slot, int side);
    void playCraftLanding(KVCombatCraftSprite* marker);
    void showBoardingCraftArrow(KVCombatCraftSprite* marker);
    void attachCraftEngineParticle(spine::Bone* engine, spine::SkeletonAnimation* node);

    // ---- shots at craft and the craft's attack runs ----
    void animateWeaponFire(KVMapShipSprite* firingShip, KVCombatCraftSprite* target, KVEShipWeaponModel* weapon);
    void animateDogfightRun(KVCombatCraftSprite* attacker, KVCombatCraftSprite* target, bool hit);
    void animateRocketRun(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, bool hit);
    void animateBombRun(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, bool hit);
    void playCombatSound(sg::SGNode* node, void* effect);
    // The icon item under a craft holder's icon menu; null when either is
    // missing.
    static sg::SGMenuItemSprite* craftIconItem(sg::SGNode* holder);
    CombatShipStep& getDirectFireStep() { return directFireStep; }
    void onShipFigureEvent(spine::SkeletonAnimation* figure, const std::string& eventName, bool damagedEngine);
    void showEngineFlares(spine::SkeletonAnimation* figure, bool damagedEngine);
    sg::SGParticleSystemQuad* takePooledParticle(const std::string& file, float scale);
    sg::SGParticleSystemQuad* addParticleEffect(const std::string& file, sg::SGPoint position, int z, float rotation,
                                                float scale);
    void showEngineBurn(sg::SGNode* node, void* side);
    void showEngineSputter(sg::SGNode* node, void* side);
    // A quarter second after an engine hit the side's engine sputters; with
    // burn, the burning engine shows as well.
    void scheduleEngineEffects(int side, bool burn);
    void playImpactEffect(sg::SGNode* node, void* kind);

    // ---- the screen ----
    void respawnLeftZuza(sg::SGNode* star);
    void respawnRightZuza(sg::SGNode* star);
    // Rebuilds the visible cells; keepOffset leaves the grid where it was.
    void reloadOrders(bool keepOffset);
    // Craft markers of one ship (owner 1 the player's, else the enemy's)
    // standing on a side.
    int countCraftOnSide(int owner, int side) const;
    // The officers' box, when the story engine has registered one.
    KVHudBarkBox* getOfficersBox() const { return m_officersBox; }

    // ---- notices and indicators ----
    void showFloatingNotice(KVMapShipSprite* ship, int mirror, const std::string& iconFrame, const std::string& text,
                            const std::string& unused1 = "", const std::string& unused2 = "");
    void showToast(const std::string& title, const std::string& line);
    void showTurnBanner();
    void updateReactorPointsLabel(KVMapShipSprite* ship);
    void updateShipReactorLabels();
    void attachShipBars(KVMapShipSprite* ship);
    void updateHullBar(KVMapShipSprite* ship, int change);
    void showDamageNumber(KVMapShipSprite* ship, int amount, bool critical);
    void showCraftDamageNumber(KVCombatCraftSprite* craft, int amount, bool critical);
    void spawnDamageLabel(const char* font, sg::SGPoint position, const std::string& text, float scale);

    // ---- status panels ----
    void refreshStatusPanels();

    // ---- the turn: its start, the orders and their queueing ----
    void startTurn(CombatShipStep& step);
    void ordersSubmitted();
    void buildTalentOrders();
    void reloadShipEffects(KVMapShipSprite* ship);
    void layoutEffectIcons(KVMapShipSprite* ship);
    void reloadCraftEffects(sg::SGArray* craftList);
    void loadCraftEffects(KVCombatCraftSprite* craft);
    void queueTurnOrders();
    void queueCraftLaunches(KVMapShipSprite* ship);
    // One side's weapon orders as the turn's steps, with the shots at the
    // other side's craft that its weapons take as well.
    void queueWeaponOrders(std::vector<CombatShipStep>& orders, KVMapShipSprite* own, KVMapShipSprite* other);
    // The weapons of the acting ship in the weapons tab's order.
    sg::SGArray* weaponOrderList() const;

    // ---- the orders panel: cells, orders, flight plans, boxes ----
    sg::SGNode* cellForItem(sg::extension::SGTableView* grid, int index, sg::SGNode* cell);
    void clearWeaponSelection(bool reload);
    void clearTalentSelection(bool reload);
    // The modal of the pilot's flight plans for a craft whose launch passed
    // its checks.
    void showFlightPlans(KVEGameSmallCraftModel* craft);
    // True when it opened the log's frame, false when it closed it.
    bool toggleCombatLogFrame();
    sg::SGNode* buildWeaponHover(KVEShipWeaponModel* weapon);
    sg::SGNode* buildTalentHover(KVETalentModel* talent);
    sg::SGNode* buildCraftHover(KVEGameSmallCraftModel* craft);
    void gridItemHoverEnded(sg::extension::SGTableView* grid, sg::extension::SGTableViewCell* cell);
    // The order in which a side's firing orders are queued: the better
    // weapon against craft first.
    static bool fireOrderBefore(const CombatShipStep& a, const CombatShipStep& b);
    // The craft of a list (1 the enemy's, else the player's) on the side to
    // attack: Interdictors before Shuttles before Bombers, none picked more
    // than four times a turn. Null when none qualifies.
    KVCombatCraftSprite* pickCraftTarget(int side, int list);
    sg::SGNode* getOrderHoverBox() const { return orderHoverBox.get(); }
    // No step waits or runs: the captain is giving orders.
    bool ordersOpen() const;
    void keyReleased(int keyCode) override;
    void keyBackClicked() override;

    // ---- movement orders ----
    void buildMovementButtons();

    // ---- the enemy's orders ----
    void chooseEnemyOrders(CombatShipStep& step);

    // ---- range, fire and damage ----
    void resolveMovement(CombatShipStep& step);
    bool rollShipContest(KVMapShipSprite* first, KVMapShipSprite* second, int kind);
    virtual void showRangeArrow(KVMapShipSprite* ship, int direction, bool success, bool delayed);
    void resolveWeaponFire(CombatShipStep& step);
    void resolveWeaponHit(CombatShipStep& step);
    void resolveTurnEndDamage(CombatShipStep& step);
    void applyComponentDamage(KVMapShipSprite* ship, int damage);
    void addShipEffect(int effectId, int turns, KVMapShipSprite* ship);
    // The crippling effect a hit of the weapon lays on the ship: of its
    // three, the first two in turn, then the third, then any.
    int chooseCripplingEffect(KVMapShipSprite* ship, KVEShipWeaponModel* weapon);

    // ---- shots at craft, dogfights and attack runs ----
    void fireAtCraft(CombatShipStep& step);
    void damageCraftFromShip(CombatShipStep& step);
    void dogfight(CombatShipStep& step);
    void damageCraftFromDogfight(CombatShipStep& step);
    void attackRun(CombatShipStep& step);
    void damageHullFromAttackRun(CombatShipStep& step);

    // ---- boarding ----
    void boardingRun(CombatShipStep& step);
    void applyBoardingRunTalent(CombatShipStep& step);
    // A boarding that succeeded: the crew fight's row with the defenders
    // placed, then back to the router. A crew too small to fight gives the
    // victory instead; a muster the save cannot record leaves the fight on.
    void startBoardingCombat(CombatShipStep& step);
    void addCraftEffect(int effectId, int turns, KVCombatCraftSprite* craft);
    // A crew member at 0 health or below whom no talent saved: the death
    // save, the craft the member flew, the captain's fall, logs and scores.
    // True when the member died and left the ship, or an enemy captain fell.
    bool resolveFallenCrew(KVMapShipSprite* ship, KVEGameCharacterModel* member);
    // Heals up to count of the ship's wounded, the lowest share of health
    // first, by amount each.
    void healMostWounded(KVMapShipSprite* ship, int count, int amount);
    // The member's death save in percent.
    int deathSaveChance(KVEGameCharacterModel* member);
    void addCaptainsLog(int entryType, const std::string& text);
    // A survivor's health and spirit after the fall, written to the save.
    void recoverFallenCrew(KVMapShipSprite* ship, KVEGameCharacterModel* member);
    void appendCombatLog(const std::string& line);
    // Raises the game score of the type by one and tells the story engine.
    void countGameScore(int scoreType);
    // A doomed member with a live Revenant trait loses the trait and lives:
    // true when the trait spared the member.
    bool spareByRevenant(KVEGameCharacterModel* member, const std::string& job);
    // "<name>, a level <level> <job>, <rest>".
    static std::string crewLevelLine(KVEGameCharacterModel* member, const std::string& job, const std::string& rest);

    // ---- the craft's life: launch, moves, landing and loss ----
    void launchCraft(CombatShipStep& step);
    void finishCraftLaunch(CombatShipStep& step);
    void beginCraftLanding(CombatShipStep& step);
    void landCraft(CombatShipStep& step);
    void closeInCraft(CombatShipStep& step);
    void fallBackCraft(CombatShipStep& step);
    void explodeCraft(CombatShipStep& step);
    void resolveCraftLoss(CombatShipStep& step);
    // Whether the craft is among the launched craft of a list.
    bool isCraftInPlay(int craftId, bool playerList) const { return hasCraftMarker(craftId, playerList); }

    // ---- the end of the fight ----
    void announceVictory(CombatShipStep& step);
    void announceDefeat(CombatShipStep& step);
    void announceDraw(CombatShipStep& step);
    void showVictoryScreen(CombatShipStep& step);
    void showDefeatScreen(CombatShipStep& step);
    void showDrawScreen(CombatShipStep& step);
    // The typed headline, the reason line, two sweeping strips and two
    // bursts; the image, when named, left of the headline.
    void showOutcomeBanner(int stepType, const std::string& headline, const std::string& reason,
                           const std::string& imageFrame);
    // Shakes and fades a destroyed ship's figure with five explosions, once
    // a scene.
    void explodeShip(sg::SGNode* node);
    // One explosion at the point (small or large by a coin flip), after up
    // to 0.9 s times the factor.
    void addCombatExplosion(sg::SGPoint at, float delayFactor);
    bool getShipExplosionShown() const { return shipExplosionShown; }
    // The outcome of the fight as it ended: 0 while it goes on, else the
    // notice's step type.
    int getEndNotice() const { return m_endNotice; }

    // Talents
    // ---- talents: announced, then applied ----
    void announceTalentBuff(CombatShipStep& step);
    void applyTalentBuff(CombatShipStep& step);
    void announceTalentDebuff(CombatShipStep& step);
    void applyTalentDebuff(CombatShipStep& step);
    void announceTalentSupport(CombatShipStep& step);
    void applyTalentSupport(CombatShipStep& step);
    void announceTalentCripple(CombatShipStep& step);
    void applyTalentCripple(CombatShipStep& step);
    // Writes the game's turn as the talent's last use.
    void markTalentUsed(KVETalentModel* talent);
    // The turn's steps of the own launched craft by their flight plans:
    // moves, attack, boarding and dogfight runs and landings.
    void queueCraftFlightPlans(KVMapShipSprite* own, KVMapShipSprite* opposing, sg::SGArray* figures);
    // Talent results that purge the acting ship's crippling effects, and the
    // kinds of effect they purge.
    static constexpr int kPurgeCrewEffects = 5;
    static constexpr int kPurgeShipEffects = 6;
    static constexpr int kCripplingCrewEffect = 1;
    static constexpr int kCripplingShipEffect = 2;
    // A pilot's launch talent: no notice of its own, and the ship's buff,
    // debuff and support steps do not mark it used.
    static constexpr int kCraftTalentAction = 113;

private:
    // End Turn: logs the turn's heading and hands the turn on.
    void sendOrders(sg::SGObject* sender);
    void consultOfficers(sg::SGObject* sender);
    void openShipStatus(sg::SGObject* sender);
    void showCombatLog(sg::SGObject* sender);
    void showFightersTab(sg::SGObject* sender);
    void showWeaponsTab(sg::SGObject* sender);
    void showTalentsTab(sg::SGObject* sender);
    void repeatFiringOrders(sg::SGObject* sender);
    void ordersPageUp(sg::SGObject* sender);
    void ordersPageDown(sg::SGObject* sender);
    void confirmFiringOrder(sg::SGObject* sender);
    void confirmLaunch(sg::SGObject* sender);
    // Closes every overlay: the flight plans, a pinned box, the combat log.
    void dismissOverlay(sg::SGObject* sender);
    void orderBoarding(sg::SGObject* sender);
    void orderCloseRange(sg::SGObject* sender);
    void orderWithdraw(sg::SGObject* sender);
    void orderMaintainRange(sg::SGObject* sender);
    void gridItemTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                         int itemIndex) override;
    void gridItemRightClicked(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                              int itemIndex) override;

    // Holds the queue (unless fast), plays the talent's sound, shows the
    // notice over the acting ship when not empty and queues the application.
    void announceTalent(CombatShipStep& step, const std::string& notice, int applyType);
    // The talent's target effect on every launched craft of the ship in play.
    void giveLaunchedCraftEffect(KVMapShipSprite* ship, KVETalentModel* talent);
    // The gold line that rises over the ship with a support talent's result.
    void showSupportResult(KVMapShipSprite* ship, const std::string& text);
    // Each true when the talent found something to repair.
    bool repairSupportEngine(KVMapShipSprite* ship, KVETalentModel* talent, const std::string& holder, int amount);
    bool repairSupportWeapons(KVMapShipSprite* ship, KVETalentModel* talent, const std::string& holder, int amount);
    bool repairSupportComponents(KVMapShipSprite* ship, KVETalentModel* talent, const std::string& holder, int amount);
    void restoreSupportMorale(KVMapShipSprite* ship, int amount, int count);
    // The purged count; targetGone when there were debuffs or craft to purge
    // but none was still there.
    int purgeSupportDebuffs(KVMapShipSprite* ship, KVEGameCharacterModel* holder);
    int purgeSupportCraft(KVMapShipSprite* ship);

public:
    // ---- the footer grid ----
    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    // One row of the order grid: its cells side by side.
    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    void gridItemHoverBegan(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell, int itemIndex,
                            const sg::SGPoint& location) override;
    void gridHoverEnded(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override
    {
        gridItemHoverEnded(table, cell);
    }
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

    KV_COMBAT_FIELD(sg::SGNode*, BarkBox, barkBox)
    KV_COMBAT_FIELD(sg::SGLayer*, UiLayer, uiLayer)
    KV_COMBAT_FIELD(sg::SGSpriteBatchNode*, EffectsBatch, effectsBatch)
    KV_COMBAT_FIELD(sg::SGSpriteBatchNode*, BackdropBatch, backdropBatch)
    KV_COMBAT_FIELD(sg::SGNode*, EffectIconLayer, effectIconLayer)
    KV_COMBAT_FIELD(sg::SGNode*, TurnBannerNode, turnBannerNode)
    KV_COMBAT_FIELD(KV2HoverLayer*, HoverLayer, hoverLayer)
    KV_COMBAT_FIELD(int, HeaderBarWidth, headerBarWidth)
    KV_COMBAT_FIELD(sg::SGNode*, PlayerCaptainHpBar, playerCaptainHpBar)
    KV_COMBAT_FIELD(sg::SGLabelBMFont*, PlayerCaptainHpLabel, playerCaptainHpLabel)
    KV_COMBAT_FIELD(sg::SGNode*, EnemyCaptainHpBar, enemyCaptainHpBar)
    KV_COMBAT_FIELD(sg::SGLabelBMFont*, EnemyCaptainHpLabel, enemyCaptainHpLabel)
    KV_COMBAT_FIELD(int, HeaderMargin, headerMargin)
    KV_COMBAT_FIELD(sg::SGNode*, PopupNode, popupNode)
    KV_COMBAT_FIELD(int, GridPage, gridPage)
    KV_COMBAT_FIELD(sg::SGMenu*, PagerMenu, pagerMenu)
    KV_COMBAT_FIELD(sg::SGLabelBMFont*, PageLabel, pageLabel)
    KV_COMBAT_FIELD(sg::SGLabelBMFont*, OrdersStatusLabel, ordersStatusLabel)
    KV_COMBAT_FIELD(sg::SGSprite*, OrdersCheckmark, ordersCheckmark)
    KV_COMBAT_FIELD(int, FiringOrdersConfirmed, firingOrdersConfirmed)
    KV_COMBAT_FIELD(KVEGridView*, OrderGrid, orderGrid)
    KV_COMBAT_FIELD(int, OrderGridTopOffset, orderGridTopOffset)
    KV_COMBAT_FIELD(int, OrderItemCount, orderItemCount)
    KV_COMBAT_FIELD(int, GridSelectionA, gridSelectionA)
    KV_COMBAT_FIELD(int, GridSelectionB, gridSelectionB)
    KV_COMBAT_FIELD(int, GridSelectionC, gridSelectionC)
    KV_COMBAT_RETAINED(sg::SGArray, OrderItems, orderItems)
    KV_COMBAT_RETAINED(sg::SGArray, TurnScratchArray, turnScratchArray)
    KV_COMBAT_FIELD(sg::SGNode*, LeftTextAnchor, leftTextAnchor)
    KV_COMBAT_FIELD(sg::SGNode*, RightTextAnchor, rightTextAnchor)
    KV_COMBAT_FIELD(int, LeftTextCount, leftTextCount)
    KV_COMBAT_FIELD(int, RightTextCount, rightTextCount)
    KV_COMBAT_FIELD(float, LayoutScale, layoutScale)
    KV_COMBAT_FIELD(float, LayoutScaleWide, layoutScaleWide)
    KV_COMBAT_FIELD(sg::SGPoint, ShipSpan, shipSpan)
    KV_COMBAT_FIELD(sg::SGNode*, PlayerStatusNode, playerStatusNode)
    KV_COMBAT_FIELD(sg::SGNode*, EnemyStatusNode, enemyStatusNode)
    KV_COMBAT_FIELD(sg::SGLabelBMFont*, ReactorPointsLabel, reactorPointsLabel)
    KV_COMBAT_FIELD(sg::SGLabelBMFont*, OrderCaptionLabel, orderCaptionLabel)
    KV_COMBAT_FIELD(sg::SGLabelBMFont*, BannerLabel, bannerLabel)
    KV_COMBAT_FIELD(sg::SGLayer*, LogLayer, logLayer)
    KV_COMBAT_FIELD(sg::SGMenuItemSprite*, FightersButton, fightersButton)
    KV_COMBAT_FIELD(sg::SGMenuItemSprite*, WeaponsButton, weaponsButton)
    KV_COMBAT_FIELD(sg::SGMenuItemSprite*, TalentsButton, talentsButton)
    KV_COMBAT_FIELD(sg::SGMenuItemSprite*, RepeatFireButton, repeatFireButton)
    KV_COMBAT_FIELD(int, OrderGridWidth, orderGridWidth)
    KV_COMBAT_RETAINED(KVSpineManager, SpineManager, spineManager)
    KV_COMBAT_FIELD(int, LaunchStep, launchStep)
    KV_COMBAT_FIELD(int, LaunchChoice, launchChoice)
    KV_COMBAT_FIELD(KVCombatDelegate*, CombatDelegate, combatDelegate)
    KV_COMBAT_FIELD(KVMapShipSprite*, ActiveShipSprite, activeShipSprite)
    KV_COMBAT_RETAINED(KVMapShipSprite, EnemyShipSprite, enemyShipSprite)
    KV_COMBAT_FIELD(KVEShipDeckCompartmentModel*, EnemyBridgeCompartment, enemyBridgeCompartment)
    KV_COMBAT_FIELD(KVEShipDeckCompartmentModel*, EnemyEngineCompartment, enemyEngineCompartment)
    KV_COMBAT_FIELD(KVMapShipSprite*, PlayerShipSprite, playerShipSprite)
    KV_COMBAT_FIELD(KVEShipDeckCompartmentModel*, PlayerBridgeCompartment, playerBridgeCompartment)
    KV_COMBAT_FIELD(KVEShipDeckCompartmentModel*, PlayerEngineCompartment, playerEngineCompartment)
    KV_COMBAT_RETAINED(sg::SGArray, EnemyCraft, enemyCraft)
    KV_COMBAT_RETAINED(sg::SGArray, PlayerCraft, playerCraft)
    KV_COMBAT_RETAINED(sg::SGDictionary, EffectNodes, effectNodes)
    KV_COMBAT_FIELD(int, MovementContestValue, movementContestValue)
    KV_COMBAT_RETAINED(KVECharacterRankModel, EnemyFaction, enemyFaction)
    KV_COMBAT_FIELD(int, DamageTextCountA, damageTextCountA)
    KV_COMBAT_FIELD(int, DamageTextCountB, damageTextCountB)
    KV_COMBAT_FIELD(bool, CombatEnded, combatEnded)
    KV_COMBAT_FIELD(bool, HitAnimFlag, hitAnimFlag)

public:
    int getScreenWidth() const { return layerWidth; }
    int getScreenHeight() const { return layerHeight; }
    int getBattleAreaWidth() const { return battleAreaWidth; }
    int getBattleAreaHeight() const { return battleAreaHeight; }
    int getSelectedGridMode() const { return selectedGridMode; }
    int getPopupOpen() const { return popupOpen; }
    CombatShipStep& getFireAnimStep() { return fireAnimStep; }

    // Tags of the scene's nodes that other parts find.
    static constexpr int kRangeFinderTag = 20000;
    static constexpr int kLeftTextAnchorTag = 20002;
    static constexpr int kRightTextAnchorTag = 20003;
    static constexpr int kHeadlineTag = 9999;
    static constexpr int kOutcomeHeadlineTag = 21500;
    static constexpr int kToastBackingTag = 21002;
    static constexpr int kToastTitleTag = 21000;
    static constexpr int kToastLineTag = 21001;
    static constexpr int kPlayerReactorLineTag = 5006;
    static constexpr int kEnemyReactorLineTag = 5007;
    static constexpr int kHullBarTag = 1000;
    static constexpr int kMoraleBarTag = 1001;
    static constexpr int kEnemyHeaderTag = 1101;
    static constexpr int kBannerLabelTag = 1502;
    static constexpr int kStatusRowTag = 7200;
    static constexpr int kStatusIconTag = 7201;
    static constexpr int kStatusHoverTag = 1;
    static constexpr int kEngineEffectTag = 9000;
    // A craft's holder node carries its icon menu with the icon item, and
    // its skeleton; the icon's hover box is tagged by the craft's _id.
    static constexpr int kCraftMenuTag = 5001;
    static constexpr int kCraftButtonTag = 1;
    static constexpr int kCraftSkeletonTag = 5002;
    static constexpr int kCraftHoverTagBase = 42000;
    static constexpr int kSecondEngineEffectTag = 9001;
    static constexpr int kEndTurnMenuTag = 2007;
    static constexpr int kOfficersMenuTag = 2005;
    static constexpr int kTabMenuTag = 2004;
    static constexpr int kStarCount = 30;
    // popupOpen while the combat log panel shows.
    static constexpr int kLogPanelOpen = 2;
    // A ship's side: its GameShip row's shipPlayerId.
    static constexpr int kEnemySide = 1;
    static constexpr int kPlayerSide = -1;
    static constexpr int kBridgeComponent = 1;
    static constexpr int kEngineComponent = 3;
    static constexpr const char* kModalTitleFont = "fonts/font_kv2_modal_title.fnt";
    static constexpr const char* kSmallBlueFont = "fonts/kv2_body_small_blue.fnt";
    static constexpr int kLeftStarCount = 16;

private:
    // The points of an attack run and how its figure flies it.
    struct AttackRun {
        sg::SGPoint start;
        sg::SGPoint strike;
        sg::SGPoint exit;
        float shrink = 1.0f;
        float skew = 0.0f;
        float particleHidden = 0.0f;
        float iconHidden = 0.0f;
    };
    // A ship's bomber bone laid out on the screen.
    struct BomberLine {
        sg::SGPoint anchor;
        bool mirrored = false;
        sg::SGPoint base;
        sg::SGPoint direction;
        float length = 0.0f;
        float rotation = 0.0f;
        sg::SGPoint place(sg::SGPoint p) const;
        // The point at that share of the bone's length from its base.
        sg::SGPoint along(float share) const;
    };
    void flyAttackRun(KVCombatCraftSprite* attacker, const AttackRun& run);
    // A craft readied for the fight: its talent, weapon, empty effects and
    // its pilot with the pilot's effects summed afresh.
    void fitOutCraft(KVCombatCraftSprite* craft, KVEGameCharacterModel* pilot);
    // The ShipEffect row of the craft's talent (its effect column), read
    // afresh; an empty one when there is none.
    KVEShipEffectModel* craftTalentEffect(KVCombatCraftSprite* craft);
    // A chance scaled by the game's combat scale.
    int scaledChance(int chance);
    // Damage laid on a craft: capped at its hull, saved, shown, and its
    // destruction queued when the hull is gone.
    void damageCraft(KVCombatCraftSprite* craft, int damage, bool critical);
    // "Flying a <craft>, <pilot> attempts <what> and gains <n> Experience."
    void awardPilotRun(KVCombatCraftSprite* craft, const std::string& what);
    // Moves a launched craft to the other zone (closing in or falling back).
    void switchCraftZone(CombatShipStep& step, bool closingIn);
    bool bomberLine(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, BomberLine& line);
    // The bomber line of the target ship and the run along it; false when
    // either figure or the bone is missing.
    bool startBomberRun(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, BomberLine& line, AttackRun& run);
    void addRunExplosion(sg::SGPoint at, float delay, int z);
    // A rocket run (rockets) or a bomb run along the ship's bomber line.
    void runAlongBomberLine(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, bool hit, bool rockets);
    void addBatchEffect(sg::SGNode* effect, sg::SGPoint at, int z);
    void playSoundLater(float delay, int effect);
    void addLaunchFlashes(sg::SGPoint at, const std::array<sg::SGFiniteTimeAction*, 3>& scales,
                          const std::array<sg::SGFiniteTimeAction*, 3>& fades);

    // The parts of the init, in the order it runs them.
    void buildScreenFirstPart();
    void loadEnemyShip();
    void loadEnemyCrewMember(KVEGameCharacterModel* member, KVMapShipSprite* ship, bool restore);
    void buildScreenSecondPart();
    void loadKeyBindings();
    void buildScreenThirdPart();
    void findCompartments();
    void buildScreenLastPart();
    void buildStars();
    void runStar(sg::SGNode* star, bool left, bool firstRun);
    void buildFooterButtons();
    void buildTargetButtons();
    void buildLogPanel();
    // Guards a step handler: a failure undoes the turn and is logged rather
    // than ending the program.
    void runStepGuarded(CombatShipStep& step);
    // The turn's writes stand under one savepoint from its start to the next
    // commit, so that a failing step undoes the whole turn.
    void openTurnSavepoint();
    void keepTurnWrites();
    void commitTurn();
    // The turn the save refused is undone and the fight stands still: the
    // game is made again from the save for the reason given.
    void haltAfterFault(const std::string& reason);
    // Saves the pending row and commits it with the turn.
    void saveOutcome();
    void openResultScreen(int screenKind);
    void withdrawConflictingTalent();
    void finishMovementOrder(int result, const char* title, const std::string& line);
    // Appends the player's firing order of the weapon at the enemy ship and
    // marks the weapon ordered.
    void recordFireOrder(KVEShipWeaponModel* weapon);
    // The three branches of a touch on a cell.
    void touchWeaponCell(int index);
    void touchTalentCell(int index);
    void touchCraftCell(int index);
    void showTabButtons(int tab);
    void showPageCounter();
    // Switches the order grid's touch off and on, which registers it anew.
    void registerGridTouchAnew();
    int orderRowCount();
    // A full-screen menu that closes the overlays, under them in uiLayer.
    void addOverlayBlocker(int touchPriority, int z);

    sg::SGNode* barkBox = nullptr;
    sg::SGLayer* uiLayer = nullptr;
    sg::SGSpriteBatchNode* effectsBatch = nullptr;
    sg::SGSpriteBatchNode* backdropBatch = nullptr;
    // The ships' status effect icons: each effect's own icon, from the icon
    // sheet rather than the combat sheet that effectsBatch draws.
    sg::SGNode* effectIconLayer = nullptr;
    sg::SGNode* turnBannerNode = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    int headerBarWidth = 0;
    sg::SGNode* playerCaptainHpBar = nullptr;
    sg::SGLabelBMFont* playerCaptainHpLabel = nullptr;
    sg::SGNode* enemyCaptainHpBar = nullptr;
    sg::SGLabelBMFont* enemyCaptainHpLabel = nullptr;
    int headerMargin = 30;
    sg::SGNode* popupNode = nullptr;
    int gridPage = 1;
    sg::SGMenu* pagerMenu = nullptr;
    sg::SGLabelBMFont* pageLabel = nullptr;
    sg::SGLabelBMFont* ordersStatusLabel = nullptr;
    sg::SGSprite* ordersCheckmark = nullptr;
    int firingOrdersConfirmed = 0;
    KVEGridView* orderGrid = nullptr;
    int orderGridTopOffset = 0;
    int orderItemCount = 0;
    int gridSelectionA = -1;
    int gridSelectionB = -1;
    int gridSelectionC = -1;
    sg::SGArray* orderItems = nullptr;
    sg::SGArray* turnScratchArray = nullptr;
    sg::SGNode* leftTextAnchor = nullptr;
    sg::SGNode* rightTextAnchor = nullptr;
    int leftTextCount = 0;
    int rightTextCount = 0;
    int battleAreaWidth = 0;
    int battleAreaHeight = 0;
    int captionBaseY = 340;
    int layoutRowHeight = 25;
    float layoutScale = 1.0f;
    float layoutScaleWide = 1.0f;
    sg::SGPoint shipSpan{0.0f, 0.0f};
    float zuzaTopMargin = 180.0f;
    sg::SGNode* playerStatusNode = nullptr;
    sg::SGNode* enemyStatusNode = nullptr;
    sg::SGLabelBMFont* reactorPointsLabel = nullptr;
    sg::SGLabelBMFont* orderCaptionLabel = nullptr;
    sg::SGLabelBMFont* bannerLabel = nullptr;
    sg::SGLayer* logLayer = nullptr;
    sg::SGMenuItemSprite* fightersButton = nullptr;
    sg::SGMenuItemSprite* weaponsButton = nullptr;
    sg::SGMenuItemSprite* talentsButton = nullptr;
    sg::SGMenuItemSprite* repeatFireButton = nullptr;
    int orderGridWidth = 0;
    KVSpineManager* spineManager = nullptr;
    int launchStep = 0;
    int launchChoice = -1;
    KVCombatDelegate* combatDelegate = nullptr;
    KVMapShipSprite* activeShipSprite = nullptr;
    KVMapShipSprite* enemyShipSprite = nullptr;
    KVEShipDeckCompartmentModel* enemyBridgeCompartment = nullptr;
    KVEShipDeckCompartmentModel* enemyEngineCompartment = nullptr;
    KVMapShipSprite* playerShipSprite = nullptr;
    KVEShipDeckCompartmentModel* playerBridgeCompartment = nullptr;
    KVEShipDeckCompartmentModel* playerEngineCompartment = nullptr;
    sg::SGArray* enemyCraft = nullptr;
    sg::SGArray* playerCraft = nullptr;
    sg::SGDictionary* effectNodes = nullptr;
    int movementContestValue = 0;
    KVECharacterRankModel* enemyFaction = nullptr;
    CombatShipStep fireAnimStep;
    int damageTextCountA = 0;
    int damageTextCountB = 0;
    bool combatEnded = false;
    bool hitAnimFlag = false;
    bool shipExplosionShown = false;
    // The fire order being drawn at a craft: the fire step writes it and
    // the drawing reads its outcome.
    CombatShipStep directFireStep;
    // Markers of destroyed craft until their figures leave.
    sg::SGArray* destroyedCraft = nullptr;
    KVCombatStepHeap stepQueue;
    KVCombatStepHeap priorityStepQueue;
    std::vector<CombatShipStep> enemyWeaponOrders;
    std::vector<CombatShipStep> playerWeaponOrders;
    std::vector<int> lastTurnWeaponOrders;
    int stepsPaused = 0;
    KVCombatStepClock stepClock;
    int popupOpen = 0;
    int selectedGridMode = 1;
    // The cell box shown by a hover or pinned by a right-click; uiLayer
    // holds it.
    sg::SGRetained<sg::SGNode> orderHoverBox;
    std::map<int, int> keyActions;
    std::map<int, std::string> actionKeyNames;

    KVHudBarkBox* m_officersBox = nullptr;
    std::vector<int> m_takenSteps;
    std::unique_ptr<KVESavepoint> m_turnSavepoint;
    int m_endNotice = 0;

    // Weapon animations, volleys, flares and keys
public:
    // The shot visuals of a ship weapon when its figure fires its guns
    // ("Fire Guns"): every kind but the torpedo, from the gun bones to the
    // target of fireAnimStep, with impacts, shakes, scorch marks and sounds.
    void playGunFire(const spine::Bone* gun1, const spine::Bone* gun2, spine::SkeletonAnimation* figure);
    // The torpedo salvo when the figure fires its tubes ("Fire Torp").
    void playTorpedoFire(const spine::Bone* torp1, const spine::Bone* torp2, spine::SkeletonAnimation* figure);
    // Switches the combat speed setting and stores it in the profile.
    void toggleCombatSpeed();
    // The profile's option row of the combat speed (1 fast).
    static constexpr int kCombatSpeedOption = 20;
    // The box of a combat speed the profile refused to store.
    static constexpr int kSpeedRefusedTag = 21600;

private:
    // One shot of fireAnimStep as its visuals read it.
    struct GunShot {
        spine::SkeletonAnimation* figure = nullptr;
        KVMapShipSprite* target = nullptr;
        KVCombatCraftSprite* craft = nullptr;
        KVEShipWeaponModel* weapon = nullptr;
        int outcome = 0;
        // The speed factor and the direction of fire along x.
        float k = 1.0f;
        float d = 1.0f;
        bool fast = false;
        // The gun's point on the screen.
        sg::SGPoint gun;
    };
    bool readGunShot(spine::SkeletonAnimation* figure, GunShot& shot);
    sg::SGPoint shotTargetPoint(const GunShot& shot);
    // Moves the target point of a beam or a bolt by the shot's outcome.
    void placeShotHit(const GunShot& shot, sg::SGPoint& p, int spread);
    void playFireSound(const GunShot& shot, int fallback);
    void playHitSound(const GunShot& shot, float delay, int fallback);
    // The target's figure trembles: a ship after the delay, a craft after
    // half a second of the fight's speed.
    void shakeShotTarget(const GunShot& shot, float delay);
    void addScorchMark(sg::SGPoint at, float wait, float scale, float k);
    // A shot's frame animation or sprite; a frame the sheets lack is logged
    // and the effect skipped.
    sg::SGSprite* shotFrames(const char* base, int first, int last, float delay, float fade, int loops,
                             float frameTime);
    sg::SGSprite* shotSprite(const char* frame);
    sg::SGNode* shotBeam(const char* frame);
    void fireLance(const GunShot& shot);
    void fireRailgun(const GunShot& shot);
    void firePlasma(const GunShot& shot);
    void fireGravityBolt(const GunShot& shot, const spine::Bone* gun1);
    void fireAutocannon(const GunShot& shot, const spine::Bone* gun1);
    void fireMissileVolley(const GunShot& shot, const spine::Bone* gun2);
    // The intercepting craft's dash across the line of fire at the aim
    // point, its bullets flying to the targets; lead-in for missiles.
    void playInterceptDash(KVCombatCraftSprite* craft, sg::SGPoint aim, const std::vector<sg::SGPoint>& targets,
                           bool leadIn, float k);
};

#undef KV_COMBAT_FIELD
#undef KV_COMBAT_RETAINED
