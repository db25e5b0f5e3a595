#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "storyengine/KVBlockTest.h"
#include "ui/KVLayerCommandList.h"

namespace sg {
class SGArray;
}
class KVECharacterRankModel;
class KVEGameContactModel;
class KVEGameMissionItemModel;
class KVEGameMissionModel;
class KVEGameMissionSegmentModel;
class KVEGameMissionStepModel;
class KVEMapZoneModel;
class KVMapShipSprite;
class KVRegionMapHudEverywhere;
class KVETalentModel;

// The screen on which the captain carries out one step of an accepted
// mission where it waits: the map HUD, a briefing of three tabs, the step's
// description with its payment, and one row per way of doing the step.
// Touching a row resolves it in one unit of the save: the option's outcome,
// then the aftermath (experience, turns, items, pay, influence, reputation,
// completion), then the result lines with Continue and Plot Course.
class KVZoneMissionRun : public KVLayerCommandList {
public:
    // One line of the result panel as the resolution wrote it.
    struct ResultLine {
        std::string text;
        std::string icon;
        std::string font;
    };
    // Fonts by role.
    static constexpr const char* kNarrationFont = "fonts/kv2_font_body.fnt";
    static constexpr const char* kGainFont = "fonts/font_kv2_body_small_gold.fnt";
    static constexpr const char* kLossFont = "fonts/font_body_red.fnt";
    static constexpr const char* kAsideFont = "fonts/kv2_font_body_italics.fnt";
    static constexpr const char* kInfluenceFont = "fonts/kv2_body_small_blue.fnt";
    static constexpr int kDescriptionTag = 6640;
    static constexpr int kButtonMenuTag = 9972;
    static constexpr int kButtonMenuPriority = -1025;
    static constexpr int kTryAgainLater = 30;
    static constexpr int kCargoKeyAction = 6009;
    // The bribe the festival's security takes.
    static constexpr int kFestivalBribe = 8000;
    // The rows of the static data the story steps name: (table, id).
    static std::vector<std::pair<std::string, int>> storyDataReferences();

    // Null when the screen cannot be built or the step does not exist.
    static KVZoneMissionRun* create(int mapZoneId, int missionStepId, KVRegionMap* host);
    // The screen of a step already carried out, made again from the result
    // panel the save keeps for it (its GameMissionResult row): it plays the
    // step's block if still due, then shows the panel and closes it. Null
    // when the row is gone or the screen cannot be built.
    static KVZoneMissionRun* createForKeptResult(int resultId, KVRegionMap* host);
    // Registers the screen as the one every caller makes for a step.
    static void registerOpener();
    // Makes the screen and shows it in a scene of its own: pushed (the zone
    // hub) or replacing the running scene; false when nothing was shown.
    static bool open(int mapZoneId, int missionStepId, KVRegionMap* host, bool push, float fade);

    KVZoneMissionRun();
    ~KVZoneMissionRun() override;

    virtual bool showBriefing(int mapZoneId, int missionStepId, KVRegionMap* host);
    bool showKeptResult(int resultId, KVRegionMap* host);

    // ---- The command list's slots ----
    void showTab(int tabId) override;
    void buildOptionList() override;
    void onEnterTransitionDidFinish() override;
    void keyReleased(int keyCode) override;
    virtual void buildTabPanel(int tab);
    // The lines of the reputation (2) and rumour (3) tabs, titles marked by
    // a leading kPanelTitleMark.
    std::vector<std::string> tabPanelLines(int tab);
    static constexpr const char* kPanelTitleMark = "#";
    static constexpr const char* kPanelTitleFont = "fonts/font_kv2_modal_title.fnt";

    // ---- Option rows ----
    void addSkillOptionRow(int skillId, int attributeId, int actionId, const std::string& title,
                           const std::string& text);
    void addOptionRow(const std::string& title, const std::string& text, const std::string& detail, int actionId,
                      const std::string& icon);
    void addFlashChargeOption();
    int getBribeBase();
    KVEGameContactModel* findBestKnownZoneContact();
    void showStepDescription(const std::string& text, const std::string& warning);

    // ---- Option builders of the common steps ----
    // Goods into a hidden cache, and goods unloaded from the hold.
    virtual void addStashDeliveryOptions();
    virtual void addCargoUnloadOptions();
    // Cargo pick-ups and deliveries.
    virtual void addFriendlyCargoPickupOptions();
    virtual void addContrabandPickupOptions();
    virtual void addTenseCargoPickupOptions();
    virtual void addWatchedContrabandPickupOptions();
    virtual void addFriendlyCargoDeliveryOptions();
    virtual void addContrabandDeliveryOptions();
    virtual void addTenseCargoDeliveryOptions();
    virtual void addContrabandHandOffOptions();
    // Prisoners.
    virtual void addPrisonerBreakoutOptions();
    virtual void addPrisonerBreakoutWithAgentsOptions();
    virtual void addPrisonerLawfulPickupOptions();
    virtual void addPrisonerCustodyOptions();
    virtual void addHostageTransferOptions();
    virtual void addPrisonerHandOverOptions();
    virtual void addPrisonerWarrantDeliveryOptions();
    virtual void addPrisonerSmuggleOptions();
    // Passengers and escorts.
    virtual void addSecretPassengerPickupOptions();
    virtual void addWantedPassengerPickupOptions();
    virtual void addProtectedPassengerPickupOptions();
    virtual void addPassengerMeetingOptions();
    virtual void addOpenPassengerMeetingOptions();
    virtual void addPassengerSneakOutOptions();
    virtual void addPassengerDropOffOptions();
    virtual void addRiskyPassengerDropOffOptions();
    virtual void addSanctionedEscortDeliveryOptions();
    virtual void addSecretEscortDeliveryOptions();
    // Hand-offs in the wilderness and the Spice Hall district; no step of
    // the game selects them.
    virtual void addWildernessStashOptions();
    virtual void addSpiceHallPackageOptions();
    virtual void addWildernessPassengerPickupOptions();
    virtual void addSpiceDistrictPackageOptions();
    virtual void addSpiceDistrictPassengerOptions();
    virtual void addWildernessPassengerDropOptions();
    virtual void addSpiceHallPassengerDropOptions();
    virtual void addWildernessBunkerDropOptions();
    // A sealed package found, picked up, carried past security, handed over
    // or hidden again; no step of the game selects them.
    virtual void addStashPickupOptions();
    virtual void addSpiceHallPackagePickupOptions();
    virtual void addWildernessAgentsOptions();
    virtual void addPackageCheckpointOptions();
    virtual void addSpiceHallPackageHandOffOptions();
    virtual void addStashDropOptions();
    // Intel deliveries.
    virtual void addFactionIntelOptions();
    virtual void addScienceIntelOptions();
    virtual void addConflictIntelOptions();
    // Summits, escorts of negotiators and ship confrontations.
    virtual void addShipConfrontationOptions();
    virtual void addNegotiationOptions();
    virtual void addHostileNegotiatorEscortOptions();
    virtual void addNegotiatorEscortOptions();

    // ---- Resolution ----
    // Resolves the option as one unit of the save: a failure rolls it back
    // whole, says so and gives the input back.
    void resolveOption(int actionId);
    bool rollSkillSave(int skillId, int attributeId, int difficulty, int bonus);
    void queueBlockCrewCombat(int rowId, bool leaveScreen, bool linkToStep);
    // The fight of a crew-combat row with its enemy, tied to the step or
    // not; a row that does not exist is fought as a blank one.
    void insertBlockCrewFight(int rowId, bool linkToStep);
    void queueBlockShipCombat(int rowId, bool flag, int rangeOffset);
    void queueShipCombat(bool leaveScreen, int rangeOffset);
    void addResultLine(const std::string& text, const std::string& icon, const std::string& font);
    void showElapsedTime();
    void showResultPanel();
    void runPreBlock();
    void runWinBlock();
    void runLossBlock();
    // Sends the analytics hits the resolutions queued, a frame after them.
    void sendQueuedAnalytics();
    static size_t queuedAnalyticsCount();

    // Seam of the tests: a failure injected into the resolution after its
    // outcome, before its aftermath.
    static void setResolutionFault(std::function<void()> fault);

    // ---- Fields ----
    KVRegionMapHudEverywhere* getHud() const { return hud; }
    void setHud(KVRegionMapHudEverywhere* value) { hud = value; }
    int getNextStepId() const { return nextStepId; }
    void setNextStepId(int value) { nextStepId = value; }
    bool isMissionComplete() const { return missionComplete; }
    void setMissionComplete(bool value) { missionComplete = value; }
    bool isResultShown() const { return resultShown; }
    void setResultShown(bool value) { resultShown = value; }
    bool isDescriptionShown() const { return descriptionShown; }
    void setDescriptionShown(bool value) { descriptionShown = value; }
    bool isOptionResolved() const { return optionResolved; }
    void setOptionResolved(bool value) { optionResolved = value; }
    bool isShowResultOnReturn() const { return showResultOnReturn; }
    void setShowResultOnReturn(bool value) { showResultOnReturn = value; }
    bool isAutoResolveStep() const { return autoResolveStep; }
    void setAutoResolveStep(bool value) { autoResolveStep = value; }
    bool isAnySavePassed() const { return anySavePassed; }
    void setAnySavePassed(bool value) { anySavePassed = value; }
    double getPaymentFactor() const { return paymentFactor; }
    void setPaymentFactor(double value) { paymentFactor = value; }
    int getCombatModifier() const { return combatModifier; }
    void setCombatModifier(int value) { combatModifier = value; }
    sg::SGArray* getResultIcons() const { return resultIcons; }
    void setResultIcons(sg::SGArray* value);
    sg::SGArray* getResultLabels() const { return resultLabels; }
    void setResultLabels(sg::SGArray* value);
    int getExtraValue() const { return extraValue; }
    void setExtraValue(int value) { extraValue = value; }
    KVEMapZoneModel* getZone() const { return zone; }
    void setZone(KVEMapZoneModel* value);
    KVECharacterRankModel* getFactionRank() const { return factionRank; }
    void setFactionRank(KVECharacterRankModel* value);
    KVEGameMissionStepModel* getStep() const { return step; }
    void setStep(KVEGameMissionStepModel* value);
    KVEGameMissionSegmentModel* getSegment() const { return segment; }
    void setSegment(KVEGameMissionSegmentModel* value);
    KVEGameMissionModel* getMission() const { return mission; }
    void setMission(KVEGameMissionModel* value);
    KVEGameContactModel* getContact() const { return contact; }
    void setContact(KVEGameContactModel* value);
    KVEGameContactModel* getStepContact() const { return stepContact; }
    void setStepContact(KVEGameContactModel* value);
    bool isCombatPending() const { return combatPending; }
    void setCombatPending(bool value) { combatPending = value; }
    bool isFriendlyLocale() const { return friendlyLocale; }
    void setFriendlyLocale(bool value) { friendlyLocale = value; }

    // The resolution's working state, as the outcomes leave it for the
    // aftermath.
    int getStepTurns() const { return stepTurns; }
    int getRepChangeFor() const { return repChangeFor; }
    int getRepChangeAgainst() const { return repChangeAgainst; }
    int getInfluenceChange() const { return influenceChange; }
    int getMoneyChange() const { return moneyChange; }
    bool isStepFailed() const { return stepFailed; }
    bool isCrewCombatStarted() const { return crewCombatStarted; }
    bool isSaveRolled() const { return saveRolled; }
    bool isSaveSucceeded() const { return saveSucceeded; }
    const std::vector<ResultLine>& resultLines() const { return lines; }
    // The dice of the last skill save: ours strong and standard, theirs
    // strong and standard.
    const int* lastSaveDice() const { return saveDice; }

private:
    void runCommand(int rowIndex) override { onOptionTouched(rowIndex); }
    void onOptionTouched(int rowIndex);

    void useTalent(int rowIndex, KVETalentModel* talent) override {}
    void modalBoxClosed(int tag, int answer) override {}
    void onContinue(sg::SGObject* sender);
    void onPlotCourse(sg::SGObject* sender);

    struct Dispatch;
    KVMapShipSprite* shipFigure();
    int currentTurn();
    KVECharacterRankModel* rankForFaction(int factionId);
    void makeStoryContact(int contactId);
    void hidePanels();
    void showPanels();
    void addInlineRows(int actionId);
    bool addBuilderRows(int actionId);
    // Situation tests and sums of the builders.
    bool friendlyStanding();
    bool palaceOpen();
    bool spiceHallOpen();
    bool exchangeOpen();
    int playerMoney();
    std::string sumAt(float fraction);
    std::string missionItemName();
    std::string segmentText();
    std::string zoneFactionName();
    int standing();
    // A bribe row, offered only when the money is above the sum.
    void addBribeRow(int skillId, int attributeId, int actionId, float fraction, const std::string& title,
                     const std::string& text);
    // The best known contact of the zone, kept as the step contact; null when
    // there is none to visit.
    KVEGameContactModel* chooseVisitContact();
    void addVisitRow(KVEGameContactModel* visit, const std::string& title, const std::string& text);
    void addStashRow(bool fromStash);
    // The rows of the scripted missions' own steps; false for any other.
    bool addScriptedRows(int actionId);
    bool storyFlag(int stateType);
    bool lifeSavingTalentReady();
    void addIntelRow(int kind);
    // ---- Outcomes ----
    bool runMeetingOutcome(int actionId);
    bool runCheckpointOutcome(int actionId);
    bool runGoodsOutcome(int actionId);
    // Talks, escorts and the medical errand.
    bool runNegotiationOutcome(int actionId);
    // Ship confrontations: false when the fight is queued and the screen has
    // gone.
    bool runConfrontationOutcome(int actionId);
    void queueConfrontationFight();
    // Waiting for the authorities, and the hidden crate.
    bool runHandOverOutcome(int actionId);
    // The informant's interrogation and the bunker's traps.
    bool runBunkerOutcome(int actionId);
    void springBunkerTraps(int traps);
    // The spice festival's arena, the story's assaults and the court case.
    bool runFestivalOutcome(int actionId);
    // The story quests' own ways: false when the outcome leaves the
    // resolution at once; `handled` false for ids it does not know.
    bool runQuestOutcome(int actionId, bool& handled);
    // The prepared crew fights a story way queues, in their order.
    void queueStoryFights(int actionId);
    void escortArbiter(int actionId);
    void followQuestTrail(int actionId);
    void infiltrateEnclave(int actionId);
    void handOverWitness(int actionId);
    void raidTheLab(int actionId);
    void installOfficial();
    // Picking up a trail and gathering intel in the zone's underworld.
    bool runTrailOutcome(int actionId);
    // The zone's rumour replaced by one of the given kind, its market reset.
    void replaceZoneRumor(int rumorType);
    // Adds a bonus of the fraction of the bribe base and up to 399 credits.
    void addCreditBonus(float fraction);
    // False when the outcome leaves the resolution at once.
    bool runCombatOutcome(int actionId, bool& handled);
    void deliverIntel(int actionId);
    void checkpointLog(const char* text, const char* second);
    void payBribe(float fraction);
    int takeGoodsFromStash(int resource, int remaining);
    int takeGoodsFromHold(int resource, int remaining);
    int walkCrewForSpirit(int cap, int gain, bool zoneFavours);
    void flashCharge();
    // The step's ship fight: its prepared combat, or a ship drawn for it;
    // the screen leaves.
    void queueStepShipCombat();
    void addClosingRows();
    void resetWorkingState();
    void runOutcome(int actionId);
    void runTrailSearch(int skillId, int attributeId);
    void runAftermath();
    void successBranch();
    void failedAttempt();
    void fightEnding();
    void runStepBlock();
    void queueTailCrewCombat();
    void crimsonPoxCheck();
    void campaignScores();
    int segmentProgress();
    void payStep(int& pay);
    void contactInfluence();
    void conflictScore();
    void missionTalents(int pay);
    void completionAndNextStep();
    void reputation(int variant);
    void postStepLog(const std::string& first, const std::string& second);
    void spendTurns();
    void finishWithPanel();
    void queueAnalytics(const char* page);
    void raiseScore(int scoreType);
    void runStepBlockNow(int blockId);
    // The result panel once the step's win or loss block has had its turn,
    // whether it played or not: a mission left without steps goes with the
    // commit.
    void showResultAfterBlock();
    // The block's preconditions, tested now (some of its tests write).
    bool blockHolds(int blockId);
    // An ask of the step's block, with the standing and the contact its
    // blocks are tested and played with.
    blocktest::Ask blockAsk(int blockId);
    // The step's pre-block: its codes tested once, the answer kept with the
    // step, its bounds judged at each ask (its turn to play, the step's
    // screen made again).
    bool preBlockHolds();
    // The faction whose standing the step's blocks are tested and played
    // with: the step's contact's, else faction 0.
    int storyFactionId() const;
    // The win or loss block the resolution plays, tested once and, when it
    // holds, written due as tested in its step with that faction, so that
    // the map made again plays it as this screen would; false when it does
    // not hold.
    bool settleResultBlock(int blockId);
    // The panel shown once that block has played, kept in the resolution's
    // step until the step that shows it.
    void keepResultPanel();
    // The layer, the databases and the HUD; false when the layer fails.
    bool setUpFrame(KVRegionMap* host);
    void takeContact(int contactId);
    // The command list's frame under the mission's title, with the step's
    // options or without (a panel made again).
    void layFrame(const std::string& missionTitle, bool withOptions);
    void leaveScreen();
    // Commits the save now, or once the resolution under way is kept.
    void commitSave();
    int enemyCrewLevel();
    bool enemyFlag();

    int columnWidth = 0;
    KVRegionMapHudEverywhere* hud = nullptr;
    int nextStepId = -1;
    bool missionComplete = true;
    bool resultShown = true;
    bool descriptionShown = false;
    bool optionResolved = false;
    bool showResultOnReturn = false;
    // The save's row of the result block due, until it has played.
    int resultBlockDue = 0;
    // That block has been handed its turn on this screen.
    bool resultBlockRun = false;
    // The save's row of the result panel kept until it is shown.
    int keptResult = 0;
    bool autoResolveStep = false;
    bool anySavePassed = false;
    double paymentFactor = 1.0;
    int combatModifier = 0;
    sg::SGArray* resultIcons = nullptr;   // retained
    sg::SGArray* resultLabels = nullptr;  // retained
    int extraValue = 0;
    KVEMapZoneModel* zone = nullptr;                 // retained
    KVECharacterRankModel* factionRank = nullptr;    // retained
    KVEGameMissionStepModel* step = nullptr;         // retained
    KVEGameMissionSegmentModel* segment = nullptr;   // retained
    KVEGameMissionModel* mission = nullptr;          // retained
    KVEGameContactModel* contact = nullptr;          // retained
    KVEGameContactModel* stepContact = nullptr;      // retained
    bool combatPending = false;
    int bribeBase = 0;
    bool friendlyLocale = false;

    // Resolution state, reset at every resolution.
    int influenceChange = 0;
    int repChangeFor = 0;
    int repChangeAgainst = 0;
    int contactRepBonus = 0;
    bool stepFailed = false;
    bool outcomeApplies = true;
    int stepTurns = 0;
    int moneyChange = 0;
    bool crewCombatStarted = false;
    bool combatAlreadyQueued = false;
    int combatCrewKind = 0;
    int combatEnemyFaction = 0;
    bool allianceStrengthened = false;
    bool saveRolled = false;
    bool saveSucceeded = false;
    int saveSkillId = 0;
    int saveStandardDice = 0;
    int saveSkillValue = 0;
    int saveDice[4] = {0, 0, 0, 0};
    KVEGameMissionItemModel* missionItem = nullptr;  // retained
    bool usedNegotiate = false;
    bool usedIntimidate = false;
    bool usedStealth = false;
    bool segmentCounterSet = false;
    bool popSceneNow = false;
    bool blockCombatStarted = false;
    int rewardedCrewCount = 0;
    std::string combatLeaderName;
    std::string stepLogSecond;
    std::vector<ResultLine> lines;
    bool resolving = false;
    bool commitDue = false;
    // The result panel waits for the resolution to stand: one the save
    // refuses leaves the options drawn as they were.
    bool panelDue = false;
    // A scripted step whose own row takes the place of "Try Again Later".
    bool noTryAgainLater = false;
};
