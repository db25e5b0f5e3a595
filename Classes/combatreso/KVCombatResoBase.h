#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/SGCreate.h"
#include "combat/KVCombatScreens.h"
#include "rules/KVTextFormat.h"
#include "storyengine/KVBlockTest.h"
#include "ui/KVLayerCommandList.h"

class KVCombatDelegate;
class KVECharacterRankModel;
class KVEGameCharacterModel;
class KVEGameCombatPendingModel;
class KVEGameMissionStepModel;
class KVEGenericTableItem;
class KVELinearLayer;
class KVMapShipSprite;
class KVRegionMap;
class KVTurnProcessor;

namespace combatreso {

// A line of a result screen from a printf format.
template <typename... Args>
std::string resoText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// A result screen of type T made by its init with the arguments; null (and
// destroyed) when the init fails. A failure thrown by the init (a write the
// save refused) goes on, the half-made screen freed with whatever it ran.
template <class T, typename... Args>
T* create(Args... args)
{
    return sg::createInitialised(new T(), [&](T* made) { return made->init(args...); });
}

// Registers T's create with the combat router's table; a screen whose
// create takes no result type is made without it.
template <class T>
void registerScreen(KVCombatScreen screen)
{
    KVCombatScreens::setMaker(screen, [](KVCombatDelegate* delegate, KVRegionMap* mapHost,
                                         int resTypeId) -> sg::SGNode* {
        if constexpr (requires { T::create(delegate, mapHost, resTypeId); }) {
            return T::create(delegate, mapHost, resTypeId);
        } else {
            return T::create(delegate, mapHost);
        }
    });
}

}  // namespace combatreso

// The base of every screen that shows how a fight ended. It holds the
// router's hand-over, marks the fight's mission step, plays the fight's
// outcome block once on entry (its panels hidden until then), builds the
// report tabs, and leaves through finishCombat: the pending row and the
// fight's own rows go, the launched craft wear, the save is committed, and
// the router comes back (or the mission step opens).
class KVCombatResoBase : public KVLayerCommandList {
public:
    ~KVCombatResoBase() override;

    virtual KVCombatDelegate* getCombatDelegate() { return combatDelegate; }
    virtual void setCombatDelegate(KVCombatDelegate* delegate) { combatDelegate = delegate; }
    // The common exit; every path leaves the screen.
    virtual void finishCombat();
    // Written in the fight's closing step, before the pending row goes: what
    // the result's own days did to the galaxy, for a result that spends
    // days.
    virtual void writeClosingDays() {}
    virtual KVEGameMissionStepModel* getMissionStep() { return missionStep; }
    virtual void setMissionStep(KVEGameMissionStepModel* step);

    void markMissionStepWon() { markMissionStep(true); }
    void markMissionStepLost() { markMissionStep(false); }

    // The outcome block's two flags: ready (its preconditions held at init,
    // the panels are hidden) and started (it has been scheduled).
    bool isOutcomeBlockReady() { return getSpareFlag2(); }
    void setOutcomeBlockReady(bool ready) { setSpareFlag2(ready); }
    bool isOutcomeBlockStarted() { return getSpareFlag3(); }
    void setOutcomeBlockStarted(bool started) { setSpareFlag3(started); }
    // The block column of the screen's fight (win, loss or draw).
    virtual int outcomeBlockId() = 0;
    // Whether the fight's row records its outcome block played: a screen
    // made again from the save plays it no more.
    bool outcomeBlockPlayed();
    // Pushes the block player over the screen.
    virtual void runOutcomeBlock() = 0;
    void onEnterTransitionDidFinish() override;

    // The fight's save: each command and talent is a step of it.
    CppSQLite3DB* commandSave() override;
    // The row being resolved; null without a delegate.
    KVEGameCombatPendingModel* pending();
    // The player's ship as the map holds it.
    KVMapShipSprite* playerShip();
    KVTurnProcessor* turns();

    // Whether init found the fight's consequences already written (a
    // reopened screen) and so wrote nothing again.
    bool wasAlreadySettled() const { return alreadySettled; }

    static constexpr float kOutcomeBlockDelay = 0.08f;
    static constexpr float kStepGoneFade = 0.17f;
    static constexpr float kMissionStepFade = 0.5f;

protected:
    // What every init does first: the layer, the map's handles, the
    // delegate. False when the screen cannot be made.
    bool initResultScreen(KVCombatDelegate* delegate, KVRegionMap* mapHost, const char* pageView, int gameId);
    void addTab(int tabId, const char* title, const char* text, const char* icon);
    // A display-only line: kind 1, commandId 1, disabled.
    static KVEGenericTableItem* resultLine(const std::string& title, const std::string& text, const std::string& icon);
    // An order row: kind 1, enabled.
    static KVEGenericTableItem* orderRow(const std::string& title, const std::string& text, const std::string& icon,
                                         int commandId);
    // Hides or shows the orders, the report and the tabs around the block.
    void showPanels(bool shown);
    // Hands the block player the record that the outcome block was played,
    // written in the block's own step: refused, the block is played again
    // by the screen made again.
    void settleOutcomeBlock(sg::SGNode* player);
    // A line the screen tells of what it settled: kept with the fight's row
    // in the step it is told in, and joining `lines` once that step stands.
    void tellResultLine(sg::SGArray* lines, KVEGenericTableItem* line);
    // A screen made again from the save: a line that says the consequences
    // were recorded before, then the lines told of them, read back from the
    // fight's row.
    void retellResultLines(sg::SGArray* lines, const std::string& recorded, const std::string& icon);
    // What the screen settled beyond its consequences (the block played, a
    // crew victory's blows, the career ended), written on the fight's row.
    void recordSettled();
    // Runs what once the open step, if any, stands (at once without one),
    // the screen held until then; dropped when the step is undone. The rows
    // are drawn this way, after the lines the step told.
    void whenStepStands(std::function<void()> what);
    // The fight's consequences are written once: init asks, and marks them
    // in the same transaction as it writes them.
    bool consequencesAlreadyWritten();
    void markConsequencesWritten();
    void driftCrewTrait(int reason, bool flag);
    // Runs one of the story's post codes (a galaxy event) through the map's
    // turn processing; nothing when the map has none.
    void applyPostCode(int code, int codeArg);
    // Reads the score, adds 1, saves it and grants what it reaches.
    void raiseScore(int scoreType);
    // Whether the outcome block exists and its preconditions hold with the
    // given standing (an empty one when the fight knows none). Its codes are
    // tested the first time the fight asks, in a step of its own; later asks
    // (the screen's own, the screen made again) read the answer the fight's
    // row keeps, and judge the bounds again.
    bool blockQualifies(int blockId, KVECharacterRankModel* rank);
    // What an ask of the fight's block tests: the block, the running game and
    // the standing given, no contact.
    blocktest::Ask blockAsk(int blockId, KVECharacterRankModel* rank);

    // The report tabs.
    void addShipCombatLog(KVELinearLayer* page);
    void addOurShip(KVELinearLayer* page);
    void addComponents(KVELinearLayer* page);
    // This turn's captain's log; `none` stands alone when it is empty.
    void addLogEntries(KVELinearLayer* page, const char* font = nullptr, const char* none = "None");
    void addCrewInjuries(KVELinearLayer* page, bool longForms);
    // The crew fight's log, each line in the colour of its kind.
    void addCrewCombatLog(KVELinearLayer* page);
    // Under the header, one panel for each of our fighters still aboard, in
    // the order of the fight's rows; nothing at all when the fight has none.
    // `fallenToo`: our fighters as the fight set them up, the fallen and
    // fled included, where this session played the fight. A fighter below
    // levelCap whose experience has passed the next level is told to see
    // the spice hall.
    void addFighterPanels(KVELinearLayer* page, const char* header, int experienceEach, int levelCap,
                          bool fallenToo = false);
    // Tab 1 shows the orders again; the others are built by the screen.
    void showOrdersTab();
    // Tab 1 shows the orders; a tab of `reportTabs` is a new report page
    // that `fill` writes; any other tab is left alone.
    void showReportTab(int tabId, std::initializer_list<int> reportTabs,
                       const std::function<void(KVELinearLayer* page, int tabId)>& fill);
    // The money and the hold's load in the tray.
    void refreshCreditTray(int width);

    KVCombatDelegate* combatDelegate = nullptr;
    KVEGameMissionStepModel* missionStep = nullptr;
    bool alreadySettled = false;

private:
    void addFighterPanel(KVELinearLayer* page, KVEGameCharacterModel* member, int experienceEach, int levelCap);
    void markMissionStep(bool won);
    // The ship fight's own clean-up before the commit.
    void finishShipFight(KVEGameCombatPendingModel* row);
    void wearLaunchedCraft(int shipId);
    void leaveAfterFinish(KVEGameCombatPendingModel* row);
};

// A crew fight's result: the fight aboard our ship, aboard another or
// without a ship, against the row's faction.
class KVCombatResolutionBaseCrew : public KVCombatResoBase {
public:
    // The faction the fight was against: the row's own, the current
    // location's (-1), or a story contact's (below -1).
    int enemyFactionId();
    // Whether the fight was aboard our own ship.
    bool onOurShip();
    // The text over the rows, as built last.
    const std::string& getSummaryText() const { return summaryText; }
    // Depart: the fight is closed once.
    void keyBackClicked() override;

protected:
    // The result screen's set-up with the fight's ship as its game id.
    bool initCrewResult(KVCombatDelegate* delegate, KVRegionMap* mapHost, const char* pageView);
    // Marks the fight's mission step won or lost and, unless a reopened
    // screen finds them done, writes the consequences once, all in one
    // transaction.
    void settleOnce(const char* savepointName, bool won, const std::function<void()>& write);
    // Pushes the outcome block's player over the screen against the enemy's
    // standing; false (the panels shown) when there is no block to play.
    bool pushOutcomeBlock(float fade);

    std::string summaryText;
    bool leaving = false;
};

// A ship fight's result: the enemy ship as it was loaded, our standing with
// its faction and with the faction that holds the quadrant.
class KVCombatResolutionBaseShip : public KVCombatResoBase {
public:
    ~KVCombatResolutionBaseShip() override;

    virtual KVMapShipSprite* getEnemyShip() { return enemyShip; }
    virtual void setEnemyShip(KVMapShipSprite* ship);
    virtual KVECharacterRankModel* getEnemyFactionRank() { return enemyFactionRank; }
    virtual void setEnemyFactionRank(KVECharacterRankModel* rank);
    virtual KVECharacterRankModel* getDominantFactionRank() { return dominantFactionRank; }
    virtual void setDominantFactionRank(KVECharacterRankModel* rank);

    // Reads the enemy ship and the two standings.
    void loadEnemyShip();
    int enemyFactionId();
    // Whether the block exists and its preconditions hold against the enemy's
    // faction, as the fight's one test gave it.
    bool outcomeBlockQualifies(int blockId);
    void runOutcomeBlock() override;

    // The map's key action that leaves the screens that take it.
    static constexpr int kNavigateAction = 6001;

protected:
    // Whether the key is the map's navigate key, which leaves the screen.
    bool isNavigateKey(int key);
    // How the side panel's right frame is scaled: the victory makes it taller
    // alone, the draw and the defeat scale it whole.
    enum class RightFrameScale { Whole, Height };
    // The side panel: the quadrant's banner and our standing there, the
    // enemy's banner, ship and captain's kind.
    void buildSidePanel(RightFrameScale rightFrameScale);
    void removeSidePanel();
    // The summary over the command rows.
    void setSummaryText(const std::string& text);

    KVMapShipSprite* enemyShip = nullptr;
    KVECharacterRankModel* enemyFactionRank = nullptr;
    KVECharacterRankModel* dominantFactionRank = nullptr;
};
