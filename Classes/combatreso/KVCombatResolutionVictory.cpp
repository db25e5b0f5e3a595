/*
 * Runs the result screen of a won ship fight, from the one-time writing of its consequences to the
 * order that leaves it. On first showing, init awards experience, applies the win block's codes
 * and the faction changes, and saves the totals with a mark; when the mark is found, it reads
 * those totals back instead. The list is then drawn from the pending row's result type, the totals
 * and resultLines, so a change to them shows after the next buildOptionList. Orders that change
 * standing, loot or lines go through reportStep, which saves the change and the totals in one
 * savepoint. Leaving goes to finishCombat.
 */
#include "combatreso/KVCombatResolutionVictory.h"

#include <cstdio>
#include <exception>
#include <map>
#include <memory>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatResoRules.h"
#include "combat/KVCombatScreens.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "director/SGLog.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEBlock2Model.h"
#include "rules/KVCombatResultTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVKindIcons.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"

namespace {

// The values 50 and 51 are compared both with faction ids and with the pending row's AI type, so
// victoryIsXeno takes either.
constexpr int kVictoryXenoA = 50;
constexpr int kVictoryXenoB = 51;
// These two faction ids withhold single orders in addSpoils: 10 gets no "Conscript Crew" and 11
// gets no "Ransom".
constexpr int kVictoryTemplar = 10;
constexpr int kVictoryRadev = 11;
// Result types that drawOptionList switches on. A type that is not one of these four, such as 3,
// is drawn as a wreck.
constexpr int kVictoryDisabled = 2;
constexpr int kVictoryRansomed = 4;
constexpr int kVictoryReleased = 5;
constexpr int kVictoryPrize = 6;
constexpr int kVictoryBlock133 = 133;

using combatreso::resoText;

bool victoryIsXeno(int value) { return value == kVictoryXenoA || value == kVictoryXenoB; }

}  // namespace

KVCombatResolutionVictory* KVCombatResolutionVictory::create(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId)
{
    return combatreso::create<KVCombatResolutionVictory>(delegate, mapHost, resTypeId);
}

void KVCombatResolutionVictory::registerCombatScreen()
{
    combatreso::registerScreen<KVCombatResolutionVictory>(KVCombatScreen::ShipVictory);
}

// Gives back the reference that setResultLines took.
KVCombatResolutionVictory::~KVCombatResolutionVictory() { SG_SAFE_RELEASE(resultLines); }

// The new array is retained before the old one is released, so handing in the array already held
// does not free it in between. Null is accepted and leaves the screen without lines;
// drawOptionList checks for that.
void KVCombatResolutionVictory::setResultLines(sg::SGArray* lines)
{
    SG_SAFE_RETAIN(lines);
    SG_SAFE_RELEASE(resultLines);
    resultLines = lines;
}

// Settles the fight once and builds the screen around the result. The order matters: the result
// type and totals must be final before the list is drawn, and everything that recordOutcome saves
// must be set before it runs.
bool KVCombatResolutionVictory::init(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId)
{
    if (!initResultScreen(delegate, mapHost, "qv_event_shipcom_victory", resTypeId)) {
        return false;
    }
    setResultLines(sg::SGArray::create());
    // The ids, not the order of adding, tie a tab to its page: showTab builds pages for 2, 3 and
    // 4, while 1 is the order list.
    addTab(1, "Give Orders", "In the emptiness of space, only you know your mind", "btn_tab_orders");
    addTab(4, "Combat Log", "Battle report of the last 30 actions", "btn_tab_combatlog");
    addTab(2, "Ship Report", "Every action has repercussions", "btn_tab_shipreport");
    addTab(3, "Crew Report", "Every battle has consequences", "btn_tab_crew");
    initCommandList(kTitle);

    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    // Read once and kept, because the branches below must agree with one another and the mark
    // itself is set near the end of this method.
    alreadySettled = consequencesAlreadyWritten();
    {
        // The consequences and their mark go in together: a commit between
        // here and the exit (a block, a status visit) and a reload then find
        // the mark and write nothing twice, and the screen made again reads
        // back from the fight's row what has been done and told so far.
        KVESavepoint savepoint(*db->getDb(), "victory_consequences");
        if (!alreadySettled) {
            awardCrewExperience();
        }
        loadEnemyShip();
        // A settled fight takes its result type and totals from the saved row; a new one works
        // them out. Either way this comes before buildOptionList, which chooses its rows by them.
        if (alreadySettled) {
            restoreOutcome();
        } else {
            applyWinBlockCodes();
            applyFactionConsequences();
        }
        buildOptionList();
        // A win block that has not been played yet and still qualifies takes the stage first, so
        // the panels are hidden although their list has been built.
        if (!outcomeBlockPlayed() && outcomeBlockQualifies(row->getWinBlockId())) {
            setOutcomeBlockReady(true);
            showPanels(false);
        }
        // Stands outside the alreadySettled test, so it runs each time the screen is made for a
        // mission fight, also after a reload.
        if (row->getMissionStepId() > 0) {
            markMissionStepWon();
        }
        if (!alreadySettled) {
            // The scores are raised under the same test as the rewards, so making the screen again
            // does not count the victory twice. A win over faction 50 or 51 raises both 18 and 39.
            raiseScore(18);
            if (enemyFactionRank != nullptr && victoryIsXeno(enemyFactionRank->getFactionId())) {
                raiseScore(39);
            }
            // The allowance starts as the whole cargo of the beaten ship. It has to be set before
            // recordOutcome, which saves it as the loot left; takeLoot then lowers it.
            setLootAllowance(gamedb::sumShipCargoCount(*db, row->getCombatShipId()));
            recordOutcome();
            // Marked last, once the totals are in the row and inside the same savepoint, so that a
            // mark cannot stand without the totals that restoreOutcome relies on.
            markConsequencesWritten();
        }
        savepoint.release();
    }
    return true;
}

// Copies the screen's running totals into the pending row and writes it. restoreOutcome is its
// mirror: a new total has to be added to both, or it falls back to its starting value when the
// screen is made again. Flags are stored as 1 or 0.
void KVCombatResolutionVictory::recordOutcome()
{
    KVEGameCombatPendingModel* row = pending();
    row->setCrewXpGained(crewXpGained);
    row->setRansomPaid(ransomPaid);
    row->setSpoilsClaimed(spoilsClaimed ? 1 : 0);
    row->setRepLostTotal(repLostTotal);
    row->setBonusPercent(bonusPercent);
    row->setSupportBonusPercent(supportBonusPercent);
    row->setSmugglerSearchCount(smugglerSearchCount);
    row->setIntelTaken(intelTaken ? 1 : 0);
    row->setShipBombed(shipBombed ? 1 : 0);
    row->setLootPenaltyTaken(isRepLossApplied() ? 1 : 0);
    row->setLootLeft(lootAllowance());
    gamedb::updateGameCombatPendingVictory(*getGameDb(), row);
}

// Takes the place of the award and consequence steps when the fight was settled earlier. It fills
// the same fields from the saved row and changes no standing or experience.
void KVCombatResolutionVictory::restoreOutcome()
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* saved = gamedb::readGameCombatPendingById(*db, row->getId());
    // The id is compared as well as the pointer, so totals are not taken from a model that does
    // not stand for this fight.
    if (saved != nullptr && saved->getId() == row->getId()) {
        // The result type is copied onto the row in hand because drawOptionList and the header
        // texts read it there, and a block code or an order may have changed it since the fight
        // ended.
        row->setResTypeId(saved->getResTypeId());
        row->setResAltTypeId(saved->getResAltTypeId());
        crewXpGained = saved->getCrewXpGained();
        ransomPaid = saved->getRansomPaid();
        spoilsClaimed = saved->getSpoilsClaimed() != 0;
        repLostTotal = saved->getRepLostTotal();
        // The flag is not stored but derived: losses are kept as a negative total, so a saved -8
        // means standing was lost and 0 means it was not.
        reputationLost = repLostTotal < 0;
        bonusPercent = saved->getBonusPercent();
        supportBonusPercent = saved->getSupportBonusPercent();
        smugglerSearchCount = saved->getSmugglerSearchCount();
        intelTaken = saved->getIntelTaken() != 0;
        shipBombed = saved->getShipBombed() != 0;
        setRepLossApplied(saved->getLootPenaltyTaken() != 0);
        setLootAllowance(saved->getLootLeft());
    }
    retellResultLines(resultLines, "The consequences of this victory were recorded when it was first reported.",
                      "clist_result_gainxp.png");
}

// Wraps one change made after init. The write runs first and recordOutcome second, so the saved
// totals already include the change, and both share a savepoint so that neither stands alone. A
// std::exception is logged and goes no further; the caller gets no sign of it.
void KVCombatResolutionVictory::reportStep(const char* what, const std::function<void()>& write)
{
    try {
        gamedb::runUnderSavepoint(*getGameDb()->getDb(), "victory_report", [&] {
            write();
            recordOutcome();
        });
    } catch (const std::exception& error) {
        // The step was undone, and the game is made again from the save.
        sg::SGLog("Victory: %s could not be recorded: %s", what, error.what());
    }
}

// Adds up what gainCrewExperience returns, not the amounts asked for, since that total is told on
// the list and in the crew report. Without a turn processor it stays 0 and the "Crew Experience"
// row is left out.
void KVCombatResolutionVictory::awardCrewExperience()
{
    KVTurnProcessor* processor = turns();
    if (processor == nullptr) {
        return;
    }
    crewXpGained += processor->gainCrewExperience(12 + rollDie(12), 5);
    crewXpGained += processor->gainCrewExperience(6 + rollDie(6), 6);
}

// Lets the win block decide how the fight ended. It is called from init for a fight not yet
// settled, ahead of the faction changes and the drawing of the list.
void KVCombatResolutionVictory::applyWinBlockCodes()
{
    KVEGameCombatPendingModel* row = pending();
    // Nothing is applied without a block, once the block has started, or when its conditions do
    // not hold; the result type then stays as the fight left it.
    if (row->getWinBlockId() <= 0 || isOutcomeBlockStarted() || !outcomeBlockQualifies(row->getWinBlockId())) {
        return;
    }
    KVEBlock2Model* block = getDataDb()->readBlock2(row->getWinBlockId());
    int resType = row->getResTypeId();
    int resAlt = row->getResAltTypeId();
    applyWinBlockPostCodes(block->getPostCode1(), block->getPostCodeArg1(), block->getPostCode2(),
                           block->getPostCodeArg2(), resType, resAlt);
    // The post codes work on the two local values, and writing them back here is what makes a
    // changed result reach the row. For example, a result type of 6 set by a code would make
    // drawOptionList show the prize text instead of the spoils orders.
    row->setResTypeId(resType);
    row->setResAltTypeId(resAlt);
    // Both tests must hold: another block with code 555, or block 133 with another first code,
    // does not raise this score.
    if (block->getPostCode1() == 555 && block->getId() == kVictoryBlock133) {
        raiseScore(121);
    }
}

// Asks victoryRepChanges which standings move for this enemy and applies each in turn. A change
// marked withQuadrant goes to the quadrant's dominant faction, the others to the enemy's own. A
// missing dominant faction is passed as 0, and the rank is then null, which the two line methods
// turn away.
void KVCombatResolutionVictory::applyFactionConsequences()
{
    const int quadrantFaction = dominantFactionRank != nullptr ? dominantFactionRank->getFactionId() : 0;
    for (const KVVictoryRepChange& change :
         victoryRepChanges(pending()->getAiType(), enemyFactionId(), quadrantFaction)) {
        const int amount = drawVictoryRepAmount(change);
        if (change.gain) {
            addRepGainLine(change.withQuadrant ? dominantFactionRank : enemyFactionRank, amount, change.reason);
        } else {
            addRepLossLine(change.withQuadrant ? dominantFactionRank : enemyFactionRank, amount, change.reason);
        }
    }
}

// Raises standing during init, under the savepoint opened there, which is why it does not use
// reportStep as gainReputation does. A null or exempt rank gets neither the change nor a line.
void KVCombatResolutionVictory::addRepGainLine(KVECharacterRankModel* rank, int amount, const std::string& reason)
{
    if (rank == nullptr || isStandingExempt(rank->getFactionId())) {
        return;
    }
    rank->addRep(amount);
    gamedb::updateCharacterRank(*getGameDb(), rank);
    postResultLine(resultLine("Reputation Gained",
                                      resoText("%s, we gained %d Reputation with %s.", reason.c_str(), amount,
                                                  factionShortName(rank->getFactionId())),
                                      "clist_result_repgain.png"));
}

// The counterpart for losses, also run under init's savepoint. Amounts come in positive and are
// subtracted from repLostTotal: losses of 3 and 5 leave it at -8, the sign restoreOutcome tests.
void KVCombatResolutionVictory::addRepLossLine(KVECharacterRankModel* rank, int amount, const std::string& reason)
{
    if (rank == nullptr || isStandingExempt(rank->getFactionId())) {
        return;
    }
    KVECharacterRankModel* change = rank->loseRep(amount);
    repLostTotal -= amount;
    gamedb::updateCharacterRank(*getGameDb(), rank);
    reputationLost = true;
    postResultLine(resultLine("Reputation Lost",
                                      resoText("%s, we lost %d Reputation with %s.", reason.c_str(), amount,
                                                  factionShortName(rank->getFactionId())),
                                      "clist_result_reploss.png"));
    // loseRep hands back a model when the loss also cost a rank, permit or warrant level. The
    // faction is set on it because addRankLossLine names the faction from that model, not from the
    // rank.
    if (change != nullptr) {
        change->setFactionId(rank->getFactionId());
        addRankLossLine(change);
    }
}

// A field of -1 marks the level that was lost. The tests run in the order rank, permit, edict and
// stop at the first hit, so one call tells at most one line; with no -1 it tells none.
void KVCombatResolutionVictory::addRankLossLine(KVECharacterRankModel* change)
{
    const char* format = nullptr;
    if (change->getRank() == -1) {
        format = "We lost one Military Rank with %s.";
    } else if (change->getPermit() == -1) {
        format = "We lost one level of Trade Permit with %s.";
    } else if (change->getEdict() == -1) {
        format = "We lost one level of Death Warrant with %s.";
    }
    if (format == nullptr) {
        return;
    }
    postResultLine(resultLine("Reputation Lost", resoText(format, factionShortName(change->getFactionId())),
                                      "clist_result_reploss.png"));
}

// Adds a line from an order and redraws the list. The redraw comes after the step, so the new line
// is already in resultLines when the rows are gathered. Null is ignored.
void KVCombatResolutionVictory::addResultRow(KVEGenericTableItem* item)
{
    if (item == nullptr) {
        return;
    }
    reportStep("a result line", [&] { postResultLine(item); });
    buildOptionList();
}

// For losses caused by an order after init: the rank, the running total and the line are written
// in one step. The amount is positive. The list is not redrawn here, so the line appears with the
// next buildOptionList.
void KVCombatResolutionVictory::loseReputation(int amount)
{
    KVECharacterRankModel* rank = enemyFactionRank;
    if (rank == nullptr || isStandingExempt(rank->getFactionId())) {
        return;
    }
    reportStep("a loss of standing", [&] {
        rank->loseRep(amount);
        repLostTotal -= amount;
        gamedb::updateCharacterRank(*getGameDb(), rank);
        reputationLost = true;
        postResultLine(resultLine(
            "Reputation Lost",
            resoText("We lost %d Reputation with %s.", amount, factionShortName(rank->getFactionId())),
            "clist_result_reploss.png"));
    });
}

// Works like loseReputation but leaves repLostTotal and reputationLost as they are: a gain does
// not cancel losses already counted, so losing 5 and gaining 5 still leaves -5.
void KVCombatResolutionVictory::gainReputation(int amount)
{
    KVECharacterRankModel* rank = enemyFactionRank;
    if (rank == nullptr || isStandingExempt(rank->getFactionId())) {
        return;
    }
    reportStep("a gain of standing", [&] {
        rank->addRep(amount);
        gamedb::updateCharacterRank(*getGameDb(), rank);
        postResultLine(resultLine(
            "Reputation Gained",
            resoText("We gained %d Reputation with %s.", amount, factionShortName(rank->getFactionId())),
            "clist_result_repgain.png"));
    });
}

// Grants units out of what is left to loot and returns the number granted.
int KVCombatResolutionVictory::takeLoot(int units)
{
    int allowance = lootAllowance();
    const int granted = takeFromAllowance(allowance, units);
    // The lowered allowance is set inside the step, before recordOutcome reads it back, so the
    // saved loot left matches what has been taken and a reload does not refill it.
    reportStep("the cargo left to loot", [&] { setLootAllowance(allowance); });
    return granted;
}

// Gives 0, meaning no block, when there is no pending fight.
int KVCombatResolutionVictory::outcomeBlockId()
{
    KVEGameCombatPendingModel* row = pending();
    return row != nullptr ? row->getWinBlockId() : 0;
}

// ---- Rows ------------------------------------------------------------------------

void KVCombatResolutionVictory::addOrder(const std::string& title, const std::string& text, const std::string& icon,
                                         int commandId)
{
    rows->addObject(orderRow(title, text, icon, commandId));
}

// Collects talents ready this turn aboard our ship for one kind of action. They go into talents,
// not into rows; addTalentRows later filters and merges them, so this has to be called before it.
// A null result adds nothing.
void KVCombatResolutionVictory::addTalentsOfAction(int actionType)
{
    KVMapShipSprite* own = playerShip();
    sg::SGArray* ready =
        gamedb::readShipTalentsByAction(*getGameDb(), getGameData()->getTurn(), actionType, own->getShip()->getId());
    for (unsigned i = 0; ready != nullptr && i < ready->count(); ++i) {
        if (auto* talent = dynamic_cast<KVETalentModel*>(ready->objectAtIndex(i))) {
            talents->addObject(talent);
        }
    }
}

// Lines are kept in resultLines because drawOptionList empties rows at each redraw and copies them
// back from there. A line put straight into rows would vanish with the next order.
void KVCombatResolutionVictory::postResultLine(KVEGenericTableItem* item) { tellResultLine(resultLines, item); }

// The drawing may wait until an open step stands, so code that follows this call should not count
// on rows being filled yet.
void KVCombatResolutionVictory::buildOptionList()
{
    whenStepStands([this] { drawOptionList(); });
}

// Rebuilds the whole list from the current state. Talents are collected along the way and become
// rows after the switch, so the order is mission line, "Leave", orders, talents, experience, then
// the lines told so far.
void KVCombatResolutionVictory::drawOptionList()
{
    refreshCreditTray(layerWidth + 500);
    if (getHoverLayer() != nullptr) {
        getHoverLayer()->removeHoversWithTag(0);
    }
    // All four are cleared together: talent rows point into talents by index, so keeping one list
    // while renewing the other would make a row stand for the wrong talent.
    rows->removeAllObjects();
    talents->removeAllObjects();
    claims.clear();
    headerText.clear();
    KVEGameCombatPendingModel* row = pending();
    const int ai = row->getAiType();
    if (row->getMissionStepId() > 0) {
        rows->addObject(resultLine("Mission Victory!",
                                   "We have successfully completed the aims of our mission. No further action is "
                                   "needed for this mission step, and we may deal with the enemy as we please.",
                                   "clist_result_missionsuccess.png"));
    }
    addOrder("Leave",
             "We have defeated the enemy ship in battle. As the victors, we will decide when to resume course and "
             "travel on.",
             "clist_result_leave.png", kLeave);
    addTalentsOfAction(83);
    if (victoryIsXeno(ai)) {
        addTalentsOfAction(105);
    }
    KVEGameShipModel* enemy = enemyShip != nullptr ? enemyShip->getShip() : nullptr;
    // Copied into a string because several cases below use it; without an enemy ship the name is
    // empty and the texts still format.
    const std::string enemyName = enemy != nullptr ? enemy->getDisplayName() : std::string();
    const int faction = enemyFactionId();
    switch (row->getResTypeId()) {
    case kVictoryDisabled: addSpoils(); break;
    case kVictoryRansomed:
        headerText = resoText("We have ransomed the defeated %s and crew. %s officials arrived promptly and paid %s "
                                 "in ransom. The crew was released and the ship was returned to the commanding officer.",
                                 enemyName.c_str(), factionName(faction), formatMoney(ransomPaid));
        break;
    case kVictoryPrize:
        headerText = resoText("We are victorious in combat against the %s %s. We have claimed the defeated vessel "
                                 "as a prize.",
                                 factionName(faction), enemyName.c_str());
        break;
    case kVictoryReleased:
        headerText = resoText("We are victorious in combat against the %s %s. We have parted ways with the "
                                 "defeated vessel.",
                                 factionName(faction), enemyName.c_str());
        break;
    default: addWreck(); break;
    }
    // After parting ways there is nothing left to use a talent on, so the ones collected above get
    // no rows.
    if (row->getResTypeId() != kVictoryReleased) {
        addTalentRows();
    }
    if (crewXpGained > 0) {
        rows->addObject(resultLine(
            "Crew Experience",
            resoText("The victorious members of our crew gain %d experience points in total.", crewXpGained),
            "clist_result_gainxp.png"));
    }
    for (unsigned i = 0; resultLines != nullptr && i < resultLines->count(); ++i) {
        rows->addObject(resultLines->objectAtIndex(i));
    }
    // Taken after the last row is added and before the reload, so the count agrees with the rows
    // the table shows.
    rowCount = static_cast<int>(rows->count());
    reloadCommandRows();
    setSummaryText(headerText);
    buildSidePanel(RightFrameScale::Height);
}

// Builds the header and the orders for a disabled enemy ship that is still in our hands. Each
// order has its own conditions, and "Destroy" is added without one. Most of the branching only
// chooses the warning text; the cost itself is applied when the order runs.
void KVCombatResolutionVictory::addSpoils()
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    KVEGameShipModel* ours = own->getShip();
    KVEGameShipModel* enemy = enemyShip->getShip();
    const int ai = row->getAiType();
    const int faction = enemyFactionId();
    const int enemyId = row->getCombatShipId();
    const int cargo = gamedb::sumShipCargoCount(*db, enemyId);
    const int enemySpacers = gamedb::countGameCharacterCrewType3ByShip(*db, enemyId);
    const int ourSpacers = gamedb::countGameCharacterCrewType3ByShip(*db, ours->getId());
    headerText = resoText("We are victorious in combat against the %s %s. The enemy ship's %s.", factionName(faction),
                             enemy != nullptr ? enemy->getDisplayName().c_str() : "",
                             combatEndReasonText(row->getResAltTypeId()));
    // AI type 2 gets one set of talents, types 1, 3, 4, 7 and 8 another, and other types neither.
    if (ai == 2) {
        addTalentsOfAction(68);
    } else if (ai == 1 || ai == 3 || ai == 4 || ai == 7 || ai == 8) {
        addTalentsOfAction(69);
    }
    addPrizeClaims();
    addTalentsOfAction(66);
    if (cargo > 0) {
        const char* format = nullptr;
        // The first match wins, so the AI type outranks the faction: a pirate of faction 0 gets
        // the pirate text, not the one for Independents. Each format must hold exactly one %d, for
        // the cargo count.
        if (ai == 3) {
            format = "The pirate has %d cargo we could take. Stealing from thieves is not piracy and our reputation "
                     "will not suffer.";
        } else if (ai == 2) {
            format = "The smuggler has %d cargo we could take. Operating illegally, a smuggler will not report any "
                     "stolen cargo that requires a Trade Permit. If we stick to goods that require a Permit, we will "
                     "not lose Rep for looting.";
        } else if (faction == 0) {
            format = "The ship has %d cargo we could take. This is piracy, but Independent ships lack legal "
                     "protections.";
        } else if (victoryIsXeno(faction)) {
            format = "The ship has %d cargo we could take. This carries risk as xeno cargo is often dangerous.";
        } else {
            format = "The ship has %d cargo we could take. This is piracy, and our reputation may suffer.";
        }
        addOrder("Loot Cargo", resoText(format, cargo), "clist_result_loot.png", kLootCargo);
    }
    const int enemyFuel = enemy != nullptr ? enemy->getFuel() : 0;
    // Fuel is offered when our tanks have room, the enemy has some and the AI type is not xeno.
    // With 70 of 100 units aboard and 20 in the enemy's tanks, the text names 20 available and 30
    // needed.
    if (ours->getFuel() < ours->getFuelMax() && enemyFuel > 0 && !victoryIsXeno(ai)) {
        const int lack = ours->getFuelMax() - ours->getFuel();
        const char* format = nullptr;
        // Here the faction is tested before the AI type, the reverse of the cargo text, so a
        // pirate of faction 0 gets the indie wording. Each format needs two %d, first the enemy's
        // fuel, then our lack.
        if (faction == 0) {
            format = "The enemy ship has %d units of water-fuel in its tanks. We need %d units to top off our own "
                     "tanks. Stealing from indies will not affect our reputation.";
        } else if (ai == 3) {
            format = "The enemy pirate has %d units of water-fuel in its tanks. We need %d units to top off our own "
                     "tanks. Stealing fuel from pirates will not affect our reputation.";
        } else {
            format = "The enemy ship has %d units of water-fuel in its tanks. We need %d units to top off our own "
                     "tanks. Stealing them is a crime and our reputation may suffer.";
        }
        addOrder("Take Fuel", resoText(format, enemyFuel, lack), "clist_result_refuel.png", kTakeFuel);
    }
    // Offered while our count of type 3 crew is below getCappedValueA(), and not against xeno AI
    // types or faction 10. The warning at the end of the text is left empty for faction 0.
    if (ourSpacers < own->getCappedValueA() && !victoryIsXeno(ai) && faction != kVictoryTemplar) {
        addOrder("Conscript Crew",
                 resoText("There are %d able-bodied spacers aboard the enemy ship. By Velmorrans' law, conscripted "
                             "crew join as full members of your crew and are added to your payroll. However, they "
                             "start with low Morale and may have lingering bad Traits. %s",
                             enemySpacers, faction != 0 ? "Minor Reputation loss." : ""),
                 "clist_result_presscrew.png", kConscriptCrew);
    }
    // A ransom needs someone to pay it: faction 0 is left out, as are faction 11 and the xeno AI
    // types.
    if (faction != 0 && faction != kVictoryRadev && !victoryIsXeno(ai)) {
        addOrder("Ransom",
                 resoText("We could hold the enemy ship and crew for ransom. %s would pay to have them returned "
                             "safely, though we will suffer a small Reputation loss.",
                             factionName(faction)),
                 "clist_result_tribute.png", kRansom);
    }
    std::string destroy;
    if (faction == 0) {
        destroy = "We could destroy this Velmorran with all hands and then pick over the wreckage. Our crew will lose "
                  "Morale for killing indies and we may suffer Rep loss with the Radev revolutionaries.";
    } else if (victoryIsXeno(faction)) {
        destroy = "No good can come of a disabled xeno ship floating in the void. To reap the rewards we deserve, we "
                  "should destroy the alien ship completely and then salvage the wreckage.";
    } else {
        destroy = resoText("We could destroy the enemy ship with all hands and then salvage the wreckage. We would "
                              "suffer major reputation loss with %s.",
                              factionName(faction));
    }
    addOrder("Destroy", destroy, "clist_result_destroy.png", kDestroy);
}

// Handles a ship that is gone, and every result type the switch does not name. Salvage and its
// talents are offered until spoilsClaimed is set; the flag is saved with the totals, so a reload
// does not offer them again.
void KVCombatResolutionVictory::addWreck()
{
    KVEGameCombatPendingModel* row = pending();
    const int faction = enemyFactionId();
    if (!spoilsClaimed) {
        std::string text;
        if (victoryIsXeno(faction)) {
            text = "All that is left of the alien ship is a scattered debris field. To gain the reward we deserve, we "
                   "should stake our salvage claim and make the local factions aware of our victory.";
        } else if (faction == 0) {
            text = "All that is left of our opponent is a scattered debris field. We can try to collect anything of "
                   "value.";
        } else {
            text = resoText("All that is left of our opponent is a scattered debris field. We can try to collect "
                               "anything of value. However, staying to pick over the remains will cause Reputation "
                               "loss with %s.",
                               factionShortName(faction));
        }
        addOrder("Salvage", text, "clist_result_salvage.png", kSalvage);
        addTalentsOfAction(67);
        if (victoryIsXeno(row->getAiType())) {
            addTalentsOfAction(116);
        }
    }
    KVEGameShipModel* enemy = enemyShip != nullptr ? enemyShip->getShip() : nullptr;
    headerText = resoText("We are victorious in combat against the %s %s; the %s. Only debris remains of her crew "
                             "and cargo.",
                             factionShortName(faction), enemy != nullptr ? enemy->getDisplayName().c_str() : "",
                             combatEndReasonText(row->getResAltTypeId()));
}

// Turns the collected talents into rows in three passes: drop those whose holder lacks the needed
// craft, merge those of one type, then make the rows. The row index must be taken last, as both
// earlier passes move entries.
void KVCombatResolutionVictory::addTalentRows()
{
    KVMapShipSprite* own = playerShip();
    std::map<int, int> counts;
    // A talent that needs a craft stays only with the pilot of that craft.
    for (int i = static_cast<int>(talents->count()) - 1; i >= 0; --i) {
        auto* talent = static_cast<KVETalentModel*>(talents->objectAtIndex(static_cast<unsigned>(i)));
        // Sets each type's count to 0 so the next pass starts from a known value; holders dropped
        // here are therefore not counted.
        counts[talent->getTalentType()] = 0;
        if (talent->getReqCraftType() > 0) {
            const int piloted = gamedb::readGameSmallCraftTypeByPilot(*getGameDb(), own->getShip()->getId(),
                                                                      talent->getGameCharacterId());
            // The walk goes from the end to the start, so removing an entry does not shift those
            // still to be checked.
            if (piloted != talent->getReqCraftType()) {
                talents->removeObjectAtIndex(static_cast<unsigned>(i));
            }
        }
    }
    // One row per talent type, counting its holders.
    for (int i = static_cast<int>(talents->count()) - 1; i >= 0; --i) {
        auto* talent = static_cast<KVETalentModel*>(talents->objectAtIndex(static_cast<unsigned>(i)));
        // A repeated type is overwritten by the last entry, which was already visited, and the
        // list is shortened by one. With types A, B, A the walk reaches index 0 with A at 2, moves
        // the last A there and leaves A, B with counts 2 and 1.
        if (++counts[talent->getTalentType()] > 1) {
            const unsigned last = talents->count() - 1;
            if (static_cast<unsigned>(i) != last) {
                talents->replaceObjectAtIndex(static_cast<unsigned>(i), talents->objectAtIndex(last));
            }
            talents->removeObjectAtIndex(last);
        }
    }
    const int ai = pending()->getAiType();
    const int faction = enemyFactionId();
    for (unsigned k = 0; k < talents->count(); ++k) {
        auto* talent = static_cast<KVETalentModel*>(talents->objectAtIndex(k));
        // Skipped talents stay in the list, so k remains the true index for the rows that follow.
        if (victoryIsXeno(ai) && (talent->getResultType() == 22 || talent->getResultType() == 9)) {
            continue;
        }
        if (faction == 0 && talent->getTalentType() == 269) {
            continue;
        }
        KVEGenericTableItem* row = KVEGenericTableItem::create();
        row->setTitle(talent->getTalentName());
        row->setBody(talent->getTalentName2());
        row->setIcon(talent->getPngPath());
        // The 2 sets talent rows apart from orders, which runCommand knows by a 1, and value 3
        // holds the index into talents.
        row->setValue2(2);
        row->setValue3(static_cast<int>(k));
        row->setStyle(0);
        row->setCount(counts[talent->getTalentType()]);
        rows->addObject(row);
    }
}

// ---- Commands and tabs -------------------------------------------------------------

void KVCombatResolutionVictory::runCommand(int rowIndex)
{
    if (rowIndex < 0 || static_cast<unsigned>(rowIndex) >= rows->count()) {
        return;
    }
    auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned>(rowIndex)));
    // Result lines and talent rows share the list with the orders, so a tap on a row that is not
    // an order ends here without effect.
    if (row == nullptr || row->getStyle() != 0 || row->getValue2() != 1) {
        return;
    }
    // Leaving is kept apart from the other orders because it closes the fight through
    // finishCombat.
    if (row->getValue1() == kLeave) {
        finishCombat();
        return;
    }
    runOrder(row->getValue1());
}


void KVCombatResolutionVictory::writeClosingDays()
{
    // The two days the victors spent over the beaten ship pass for the
    // galaxy in the step that closes the fight: refused, neither stands, and
    // the fight served again passes them once.
    if (KVTurnProcessor* processor = turns()) {
        processor->updateGalaxy();
        processor->updateGalaxy();
    }
}

void KVCombatResolutionVictory::showTab(int tabId)
{
    // Only the three report tabs are listed. The final branch therefore means tab 4, the combat
    // log; another report tab needs both an entry in this list and a branch of its own.
    showReportTab(tabId, {2, 3, 4}, [this](KVELinearLayer* page, int tab) {
        if (tab == 2) {
            addOurShip(page);
            addComponents(page);
        } else if (tab == 3) {
            addLogEntries(page);
            addReportHeader(page, "Crew Experience");
            addReportLine(page, resoText("Across the entire crew, %d experience points have been earned.", crewXpGained));
            addCrewInjuries(page, true);
        } else {
            addShipCombatLog(page);
        }
    });
}
