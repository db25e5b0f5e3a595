/*
 * Builds the result screen after a won crew fight: it pays the squad, places stashes, moves the
 * Duvori brood state and then offers follow-up orders against a boarded ship. init() fixes the
 * sequence: rewards run inside settleOnce(), tallyRewards() reads the paid figures back from the
 * save, restoreOrders() brings back the orders already spent, and buildOptionList() draws the
 * rows. Outcome lines gather in resultRows through addResult() and are copied below the orders at
 * each draw. Sabotage and panic each spend an order, record it, apply their effect and have the
 * list drawn again.
 */
#include "combatreso/KVCombatResolutionVictoryCrew.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatResoRules.h"
#include "combat/KVCombatScreens.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/ShipEffects.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "director/SGDirector.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "panels/KVPanels.h"
#include "rules/KVKindIcons.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVRuleTables.h"
#include "services/KVBlockPlayerOpener.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "turn/KVTurnProcessor.h"
#include "turn/KVTurnStoryProcessor.h"
#include "ui/KVELinearLayer.h"

namespace {

// The player id that marks our fighters in the combat list; a row with another id is skipped by
// the rewards and the tally.
constexpr int kCrewWinOurSide = -1;
constexpr int kCrewWinRideze = 50;
constexpr int kCrewWinDuvori = 51;
constexpr int kCrewWinBroodEraEvent = 9035;
constexpr int kCrewWinTraitCause = 78;
// Inclusive: a fighter with 5 traits may still take one more, a fighter with 6 may not.
constexpr int kCrewWinTraitLimit = 5;
// Fighters of ours whose Spirit is below this are lifted up to it, not by it.
constexpr int kCrewWinSpiritFloor = 35;
constexpr int kCrewWinWilderness = 9;
constexpr int kCrewWinStashReach = 2;
constexpr int kCrewWinLevelCap = 45;
constexpr const char* kCrewWinSummaryFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kCrewWinItalicFont = "fonts/kv2_font_body_italics.fnt";

using combatreso::resoText;

// The two factions that bring multiplied experience, an extra score and a different set of
// talents.
bool crewWinIsXeno(int faction) { return faction == kCrewWinRideze || faction == kCrewWinDuvori; }

}  // namespace

KVCombatResolutionVictoryCrew* KVCombatResolutionVictoryCrew::create(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    return combatreso::create<KVCombatResolutionVictoryCrew>(delegate, mapHost);
}

void KVCombatResolutionVictoryCrew::registerCombatScreen()
{
    combatreso::registerScreen<KVCombatResolutionVictoryCrew>(KVCombatScreen::CrewVictory);
}

// Gives back the one reference that each setter took on its list.
KVCombatResolutionVictoryCrew::~KVCombatResolutionVictoryCrew()
{
    SG_SAFE_RELEASE(resultRows);
    SG_SAFE_RELEASE(combatCharacters);
}

// Retains the new list before it releases the old one, so that setting the list already held does
// not free it in between.
void KVCombatResolutionVictoryCrew::setResultRows(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(resultRows);
    resultRows = list;
}

void KVCombatResolutionVictoryCrew::setCombatCharacters(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(combatCharacters);
    combatCharacters = list;
}

// The two lists must stand before the rewards run, since rewardCombatants() walks combatCharacters
// and addResult() appends to resultRows. The list is drawn last because it needs the experience
// total, the spent orders and the command list.
bool KVCombatResolutionVictoryCrew::init(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    // Nothing below can work without the base set-up, so a failure leaves before a reward is paid
    // or a row is read.
    if (!initCrewResult(delegate, mapHost, "qv_event_crewcom_victory")) {
        return false;
    }
    CCGGameDb* db = getGameDb();
    setResultRows(sg::SGArray::create());
    setCombatCharacters(gamedb::readGameCharactersByCombat(*db, pending()->getId()));
    addTab(1, "Give Orders", "In the emptiness of space, only you know your mind", "btn_tab_orders");
    addTab(4, "Combat Log", "Battle report of the last set of actions", "btn_tab_combatlog");
    addTab(2, "Crew Report", "Every battle has consequences", "btn_tab_crew");

    // The rewards and their mark are written together, so that a screen
    // reopened after a commit finds them done and gives nothing twice.
    settleOnce("crew_victory_consequences", true, [this] {
        rewardCombatants();
        countScores();
        addStashOutcome();
        addBroodOutcome();
    });
    // Runs on a first visit and on a reopened screen alike, and only after the rewards, because it
    // reads the experience they stored.
    tallyRewards();
    if (alreadySettled) {
        retellResultLines(resultRows, "The rewards of this victory were recorded when it was first reported.",
                          "clist_result_gainxp.png");
    }
    // Must come before buildOptionList(), which leaves out orders already spent; otherwise a
    // reopened screen would offer sabotage and panic again.
    restoreOrders();
    initCommandList(kTitle);
    buildOptionList();
    // The story block is announced only if the fight names one, it has neither started nor been
    // played, and its conditions hold. The panels are then hidden.
    if (pending()->getWinBlockId() > 0 && !isOutcomeBlockStarted() && !outcomeBlockPlayed() && winBlockQualifies()) {
        setOutcomeBlockReady(true);
        showPanels(false);
    }
    return true;
}

// Appends to resultRows, not to the rows on screen. A caller that adds a line after the first draw
// has to call buildOptionList() to make it visible, as both orders do.
void KVCombatResolutionVictoryCrew::addResult(const std::string& title, const std::string& text,
                                              const std::string& icon)
{
    tellResultLine(resultRows, resultLine(title, text, icon));
}

// Copies the order state into the pending row before recordSettled() is called. Change the members
// first and call this afterwards, or the old values are what gets recorded.
void KVCombatResolutionVictoryCrew::recordOrders()
{
    KVEGameCombatPendingModel* row = pending();
    row->setOrdersUsed(ordersUsed);
    row->setSabotageDone(sabotageDone ? 1 : 0);
    row->setPanicDone(panicDone ? 1 : 0);
    row->setRampageUsed(rampageBonusUsed ? 1 : 0);
    recordSettled();
}

// The mirror of recordOrders(): a flag added to one of them needs its line in the other, or it is
// lost when the screen is reopened.
void KVCombatResolutionVictoryCrew::restoreOrders()
{
    KVEGameCombatPendingModel* row = pending();
    ordersUsed = row->getOrdersUsed();
    sabotageDone = row->getSabotageDone() != 0;
    panicDone = row->getPanicDone() != 0;
    rampageBonusUsed = row->getRampageUsed() != 0;
}

bool KVCombatResolutionVictoryCrew::isDefence() { return onOurShip(); }

// True only for a fight on a ship that is not ours. Ship id 0 means no ship was involved and our
// own ship's id means a defence; both give false, and with that no sabotage or panic row.
bool KVCombatResolutionVictoryCrew::isBoarding()
{
    const int combatShipId = pending()->getCombatShipId();
    return combatShipId > 0 && combatShipId != playerShip()->getShip()->getId();
}

// ---- Set-up ----------------------------------------------------------------------

void KVCombatResolutionVictoryCrew::rewardCombatants()
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    KVTurnProcessor* processor = turns();
    KVMapShipSprite* own = playerShip();
    bool traitRolled = false;
    for (unsigned i = 0; combatCharacters != nullptr && i < combatCharacters->count(); ++i) {
        auto* fighter = dynamic_cast<KVEGameCharacterModel*>(combatCharacters->objectAtIndex(i));
        if (fighter == nullptr || fighter->getCharacterPlayerId() != kCrewWinOurSide) {
            continue;
        }
        int experience = crewCombatExperience(row->getCombatTurn());
        // The factor is drawn anew for each fighter, so squad members can earn different amounts.
        // A base of 40 with a draw of 2 becomes 40 * (1 + 2) = 120.
        if (crewWinIsXeno(row->getCombatFactionId())) {
            experience *= 1 + randomBelow(3);
        }
        const int memberId = fighter->getGameCharacterId();
        // The flag is tested first, so once a trait has been rolled the database is not asked
        // again for the remaining fighters.
        if (!traitRolled && gamedb::countGameCharacterTraits(*db, memberId) <= kCrewWinTraitLimit) {
            // A fighter no longer aboard takes no trait; the next one may.
            if (KVEGameCharacterModel* member = own->getCrewMember(memberId)) {
                if (processor != nullptr) {
                    processor->driftCrewTrait(member, kCrewWinTraitCause, true);
                }
                traitRolled = true;
            }
        }
        // What the turn processor returns as given is stored, not what was asked for. Without a
        // processor the computed amount itself is stored, and tallyRewards() later reads this
        // figure.
        const int given = processor != nullptr ? processor->giveCrewMemberExperience(memberId, experience) : experience;
        gamedb::setGameCombatCharacterExperience(*db, row->getId(), memberId, given);
        // Adds just the gap to the floor: Spirit 20 is raised by 35 - 20 = 15, while Spirit 35 or
        // more is left alone.
        if (fighter->getSpirit() < kCrewWinSpiritFloor && processor != nullptr) {
            processor->raiseCrewSpirit(memberId, kCrewWinSpiritFloor - fighter->getSpirit(), false);
        }
    }
}

void KVCombatResolutionVictoryCrew::tallyRewards()
{
    // Read back from the save, so that a screen reopened on a victory
    // settled before tells the same squad and experience as the first.
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    setCombatCharacters(gamedb::readGameCharactersByCombat(*db, row->getId()));
    // The counters start from zero because the loop below adds to them.
    crewRewarded = 0;
    experienceTotal = 0;
    experienceEach = 0;
    for (unsigned i = 0; combatCharacters != nullptr && i < combatCharacters->count(); ++i) {
        auto* fighter = dynamic_cast<KVEGameCharacterModel*>(combatCharacters->objectAtIndex(i));
        if (fighter == nullptr || fighter->getCharacterPlayerId() != kCrewWinOurSide) {
            continue;
        }
        ++crewRewarded;
        const int given = gamedb::readGameCombatCharacterExperience(*db, row->getId(), fighter->getGameCharacterId());
        // A negative reading adds no experience, but the fighter was already counted as standing.
        // Readings of 40, -1 and 60 give three fighters and a total of 100.
        if (given >= 0) {
            experienceEach = given;
            experienceTotal += given;
        }
    }
}

// A win over the Rideze or Duvori raises the second score in addition to the first, not in its
// place.
void KVCombatResolutionVictoryCrew::countScores()
{
    raiseScore(20);
    if (crewWinIsXeno(pending()->getCombatFactionId())) {
        raiseScore(37);
    }
}

// Hides cargo in a random zone for result kinds 1002 to 1005 and tells the player where. Kinds
// 1002 and 1003 are pirate stashes of one and two cargoes, 1004 is a Rideze spore and 1005 a
// Duvori one. Other kinds leave at once.
void KVCombatResolutionVictoryCrew::addStashOutcome()
{
    const int kind = pending()->getResAltTypeId();
    if (kind < 1002 || kind > 1005) {
        return;
    }
    auto* story = dynamic_cast<KVTurnStoryProcessor*>(turns());

    // With no story processor the zone stays null, so that case ends in the same early return as a
    // search that found nothing.
    KVEMapZoneModel* zone =
        story != nullptr ? story->pickRandomZone(0, kCrewWinWilderness, kCrewWinStashReach, -1) : nullptr;
    // The search is bounded: a map without a wilderness to hide it in gets no
    // stash and no line.
    if (zone == nullptr || zone->getId() <= 0) {
        return;
    }
    const int turn = getGameData()->getTurn();
    // Saves one cargo row in the chosen zone. It uses the zone pointer unchecked, so it may only
    // be called below the test above.
    auto stash = [&](int count, int type, int faction) {
        KVEStashCargoModel* cargo = KVEStashCargoModel::create();
        cargo->setMapZoneId(zone->getId());
        cargo->setCargoTypeId(type);
        cargo->setCargoFactionId(faction);
        cargo->setCargoCount(count);
        cargo->setCargoCost(0);
        cargo->setCreatedTurn(turn);
        gamedb::insertStashCargo(*getGameDb(), cargo);
    };
    const std::string zoneName = zone->getName();
    const char* icon = "clist_result_stashcargo.png";
    if (kind == 1002) {
        // The values are drawn once and kept, because the saved row and the text must name the
        // same cargo. A draw of 3 gives 7 + 3 = 10 units.
        const int count = 7 + randomBelow(8);
        const int type = 51 + randomBelow(9);
        stash(count, type, 0);
        addResult("Cargo Location Stolen!",
                  resoText("We've successfully defeated the pirates and we have the location of their Stash hidden "
                              "on the surface of %s which contains %d %s.",
                              zoneName.c_str(), count, resourceName(type)),
                  icon);
        raiseScore(43);
    } else if (kind == 1003) {
        const int count1 = 10 + randomBelow(8);
        const int count2 = 8 + randomBelow(10);
        // The two types are drawn independently and can coincide. Two rows of the same resource
        // are then saved, and the text names it twice.
        const int type1 = 51 + randomBelow(9);
        const int type2 = 51 + randomBelow(9);
        stash(count1, type1, 0);
        stash(count2, type2, 0);
        addResult("Cargo Location Stolen!",
                  resoText("We've successfully defeated the Pirates and we have the location of their Stash hidden "
                              "on the surface of %s which contains %d %s and %d %s.",
                              zoneName.c_str(), count1, resourceName(type1), count2, resourceName(type2)),
                  icon);
        raiseScore(43);
    } else {
        const bool rideze = kind == 1004;
        const int count = 7 + randomBelow(5);
        const int type = rideze ? 51 : 61;
        // Spores carry their faction on the cargo, whereas the pirate stashes above are saved with
        // faction 0.
        stash(count, type, rideze ? kCrewWinRideze : kCrewWinDuvori);
        addResult(rideze ? "Rideze Location Traced!" : "Duvori Location Traced!",
                  resoText("We've successfully defeated the %s and we have traced their source, a spore hidden on "
                              "the surface of %s which contains %d %s.",
                              rideze ? "Rideze" : "Duvori", zoneName.c_str(), count, resourceName(type)),
                  icon);
    }
}

// Moves the brood progress kept in game state 9012 after a qualifying win over the Duvori, with a
// result line, a log entry and possibly a quest change. broodOutcome() decides the new progress
// and the texts from the old value, a reduction and the gates; this method gathers its input and
// writes its answer.
void KVCombatResolutionVictoryCrew::addBroodOutcome()
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    // Asks only whether the state is present; its status plays no part. status() below reads the
    // number and gives 0 for a missing state.
    auto holds = [db](int state) {
        KVEGameStateModel* found = db->readGameState(state);
        return found != nullptr && found->getId() > 0;
    };
    auto status = [db](int state) {
        KVEGameStateModel* found = db->readGameState(state);
        return found != nullptr && found->getId() > 0 ? found->getStateStatus() : 0;
    };
    const int win = row->getWinBlockId();
    // A fight in a ship compartment, against another faction or as part of a mission step does not
    // count, nor does one where state 23 is not at 4 or the win block is one of the three listed.
    if (row->getCompartmentId() > 0 || row->getCombatFactionId() != kCrewWinDuvori || row->getMissionStepId() > 0 ||
        status(23) != 4 || win == 9098 || win == 9092 || win == 9093) {
        return;
    }
    KVBroodGates gates;
    gates.quarter = holds(9050);
    gates.half = holds(9051);
    gates.threeQuarters = holds(9052);
    gates.templar = holds(9082);
    gates.end = holds(9053);
    // The draw is shifted by one so that the reduction is never zero: draws of 0 and 1 give 1 and
    // 2.
    const int reduction = 1 + randomBelow(2);
    // Read before state 9012 is replaced below. The old value is needed again at the end to see
    // whether a band of ten was crossed.
    const int before = status(9012);
    const KVBroodOutcome outcome = broodOutcome(before, reduction, gates);
    addResult("Gutting the Duvori Brood", outcome.text,
              outcome.success ? "clist_result_missionsuccess.png" : "clist_result_warning.png");
    // Quest state 0 means that this step changes no quest. Otherwise the row is deleted and
    // inserted afresh, as is done for the game state below.
    if (outcome.questState > 0) {
        db->deleteQuestState(outcome.questState);
        db->insertQuestState(outcome.questState);
    }
    // The old row has to go before the new one is inserted, so that the state is not held twice
    // with two different values.
    db->deleteGameState(9012);
    db->insertGameState(9012, outcome.progress);
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    entry->setGameTurn(getGameData()->getTurn());
    entry->setEntryTypeId(10);
    KVRegionMap* map = getRegionMap();
    // Without a map or a region the entry is still written, with region 0.
    entry->setRegionId(map != nullptr && map->getRegion() != nullptr ? map->getRegion()->getId() : 0);
    entry->setLogEntry(outcome.logEntry);
    gamedb::insertCaptainsLog(*db, entry);
    // Integer division compares bands of ten: progress going from 41 to 39 changes 4 to 3 and may
    // set off the event, while 45 to 43 stays in band 4. The coin is flipped only when the band
    // has changed.
    if (outcome.progress / 10 != before / 10 && coinFlip()) {
        applyPostCode(kCrewWinBroodEraEvent, 0);
    }
}

bool KVCombatResolutionVictoryCrew::winBlockQualifies()
{
    // The pre-test knows no contact and no standing yet: an empty rank
    // stands in, and a contact's condition fails. The block player judges
    // the bounds again with the enemy's standing.
    return blockQualifies(pending()->getWinBlockId(), KVECharacterRankModel::create());
}

// Gives 0 when there is no pending row; init() likewise treats only ids above 0 as a block.
int KVCombatResolutionVictoryCrew::outcomeBlockId()
{
    KVEGameCombatPendingModel* row = pending();
    return row != nullptr ? row->getWinBlockId() : 0;
}

// Input is shut before the block is pushed, so that no tap reaches this screen during the fade. If
// the push fails the screen stays in front, and input must come back or the player would be stuck.
void KVCombatResolutionVictoryCrew::runOutcomeBlock()
{
    setInputEnabled(false);
    if (!pushOutcomeBlock(kBlockFade)) {
        setInputEnabled(true);
    }
}

// ---- Rows ------------------------------------------------------------------------

void KVCombatResolutionVictoryCrew::addTalentsOf(sg::SGArray* found)
{
    for (unsigned i = 0; found != nullptr && i < found->count(); ++i) {
        if (auto* talent = dynamic_cast<KVETalentModel*>(found->objectAtIndex(i))) {
            talents->addObject(talent);
        }
    }
}

// Collects the raw talent list for the orders page. It can hold talents of people who are no
// longer aboard and several of one type; mergeTalentRows() has to run afterwards to sort that out.
void KVCombatResolutionVictoryCrew::gatherTalents(bool boarding)
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    const int turn = getGameData()->getTurn();
    const int ownId = playerShip()->getShip()->getId();
    const bool xeno = crewWinIsXeno(row->getCombatFactionId());
    if (boarding) {
        // At range 0 or 1 the whole ship's talents for action 77 are read. Further out, only those
        // of the fighters who took part are asked for, one by one.
        if (row->getCombatRange() <= 1) {
            addTalentsOf(gamedb::readShipTalentsByAction(*db, turn, 77, ownId));
            if (xeno) {
                addTalentsOf(gamedb::readShipTalentsByAction(*db, turn, 121, ownId));
            }
        } else {
            for (unsigned i = 0; combatCharacters != nullptr && i < combatCharacters->count(); ++i) {
                auto* fighter = dynamic_cast<KVEGameCharacterModel*>(combatCharacters->objectAtIndex(i));
                if (fighter == nullptr) {
                    continue;
                }
                addTalentsOf(
                    gamedb::readSingleGameCharacterTalentsByAction(*db, turn, fighter->getGameCharacterId(), 77));
                if (xeno) {
                    addTalentsOf(gamedb::readShipTalentsByAction(*db, turn, 121, ownId));
                }
            }
        }
    }
    // These follow in every case, boarding or not, so a fight at home or on the ground can offer
    // talents too.
    addTalentsOf(gamedb::readShipTalentsByAction(*db, turn, 78, ownId));
    if (xeno) {
        addTalentsOf(gamedb::readShipTalentsByAction(*db, turn, 123, ownId));
    }
}

// The orders and init() redraw through here and do not call drawOptionList() directly, which could
// draw while a step is still open.
void KVCombatResolutionVictoryCrew::buildOptionList()
{
    // Drawn once the open step, if any, stands: after the lines it told.
    whenStepStands([this] { drawOptionList(); });
}

// Rebuilds the whole page from the current state: order rows first, then talents, then the result
// lines, with the summary text above them. Nothing from the previous draw is kept, so it can run
// after each order.
void KVCombatResolutionVictoryCrew::drawOptionList()
{
    // Both lists are filled by appending, so without this each redraw would repeat the rows of the
    // one before.
    rows->removeAllObjects();
    talents->removeAllObjects();
    if (ordersPage != nullptr) {
        // Loops until no child carries the tag, since one call takes away one child and a leftover
        // label would show through the new text.
        while (ordersPage->getChildByTag(kSummaryTag) != nullptr) {
            ordersPage->removeChildByTag(kSummaryTag, true);
        }
    }
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    const bool boarding = isBoarding();
    // Always the first row, whatever else is on offer, so the player can leave even with no orders
    // left.
    rows->addObject(orderRow("Depart",
                             boarding ? "Our boarding party has been victorious and must retreat to our ship after "
                                        "striking our follow-up blow."
                                      : "With our enemy destroyed, we can depart after reviewing the results of the "
                                        "battle.",
                             "clist_result_leave.png", kDepart));
    if (experienceTotal > 0) {
        rows->addObject(resultLine(
            "Crew Experience",
            resoText("The victorious members of our fighting crew gained %d Experience in total.", experienceTotal),
            "clist_result_gainxp.png"));
    }
    // Three conditions guard the row: an enemy ship, an order still free, and sabotage not yet
    // done. Panic below has its own flag, so each can be chosen once and both together use two
    // orders.
    if (boarding && ordersUsed < kMaxOrders && !sabotageDone) {
        // Read afresh at each draw, so the damage shown is the saved one. If there is no
        // compartment to read, the general text stands in.
        KVEShipDeckCompartmentModel* near =
            row->getCompartmentId() > 0 ? gamedb::readShipDeckCompartment(*db, row->getCompartmentId()) : nullptr;
        std::string text;
        if (near != nullptr && near->getId() > 0) {
            text = resoText("The enemy's %s is near enough to strike. The component is %d%% Damaged and our "
                               "sabotage could cause 30-80%% Damage.",
                               near->getComponentName().c_str(), near->getComponentDamage());
        } else {
            text = "Attacking the ship component which is near the point where we scored our victory will cause "
                   "30-80% damage and may disable the component.";
        }
        rows->addObject(orderRow("Sabotage Enemy Ship", text, "clist_result_sabotage.png", kSabotage));
    }
    if (boarding && ordersUsed < kMaxOrders && !panicDone) {
        KVEShipEffectModel* dread = getDataDb()->readShipEffect(kDreadEffect);
        rows->addObject(orderRow("Panic Enemy Crew",
                                 resoText("Terrified enemy crew suffers %s for 4 Turns",
                                             dread != nullptr ? dread->getDescription().c_str() : ""),
                                 "clist_result_cripplecrew.png", kPanic));
    }
    gatherTalents(boarding);
    mergeTalentRows();
    const bool xeno = crewWinIsXeno(row->getCombatFactionId());
    // The order limit applies to boarding only. After a defence or a fight without a ship the
    // talents stay listed whatever ordersUsed says.
    if (!boarding || ordersUsed < kMaxOrders) {
        for (unsigned k = 0; k < talents->count(); ++k) {
            auto* talent = static_cast<KVETalentModel*>(talents->objectAtIndex(k));
            // Talents with these two result types get no row against the Rideze or Duvori. The
            // entry stays in the talents list, so k still matches the positions there.
            if (xeno && (talent->getResultType() == 22 || talent->getResultType() == 18)) {
                continue;
            }
            KVEShipEffectModel* target =
                talent->getTargetEffect() > 0 ? getDataDb()->readShipEffect(talent->getTargetEffect()) : nullptr;
            KVEGenericTableItem* item = KVEGenericTableItem::create();
            item->setTitle(talent->getTalentName());
            item->setBody(shipTalentDescription(talent, KVEShipEffectModel::create(), target));
            item->setIcon(talent->getPngPath());
            // Sets talent rows apart from order rows: runCommand() accepts only the value 1 and
            // lets these pass.
            item->setValue2(2);
            // The position in the merged talents list. It holds only until the next draw, which
            // empties and fills that list again.
            item->setValue3(static_cast<int>(k));
            item->setStyle(0);
            // How many holders share this talent, as counted by mergeTalentRows(); only one of
            // them is kept in the list.
            item->setCount(talentCounts[talent->getTalentType()]);
            rows->addObject(item);
        }
    }
    // Goes last, and again at each draw, because rows was emptied above; this keeps earlier
    // outcomes in view after a new order.
    for (unsigned i = 0; resultRows != nullptr && i < resultRows->count(); ++i) {
        rows->addObject(resultRows->objectAtIndex(i));
    }
    // The order of the tests matters: a defence is recognised first, then ship id 0 as a fight
    // without a ship, and what remains is a boarding.
    if (isDefence()) {
        summaryText = "Our combat crew fought a pitched battle in defense of our ship and were able to defeat the "
                      "hostile boarding party.";
    } else if (row->getCombatShipId() == 0) {
        summaryText = "Our crew fought bravely and were victorious in battle.";
    } else {
        summaryText = "Our combat crew launched a devastating boarding assault and were victorious over the enemy "
                      "defense. We may choose up to 2 boarding aftermath effects, such as sabotaging their ship, "
                      "panicking their crew or using a Boarding Talent from our combat crew.";
    }
    summaryText += resoText("\nOf the enemy, none survived. Our squad has %d still standing.", crewRewarded);
    if (ordersPage != nullptr) {
        // Measured on the orders page itself, as the report tabs measure
        // theirs: its top 8 points under the page's top, in the narrative box
        // above the orders and under the frame's title and tabs.
        if (sg::SGLabelBMFont* label =
                createLabel(summaryText.c_str(), tableSize.x - 300.0f, kSummaryTag, kCrewWinSummaryFont)) {
            label->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
            label->setPosition(sg::SGPoint(100.0f, tableSize.y - 8.0f));
            label->setTag(kSummaryTag);
            ordersPage->addChild(label, 2);
        }
    }
    // Has to match rows before the reload, which shows the list just built.
    rowCount = static_cast<int>(rows->count());
    reloadCommandRows();
}

// Cuts the gathered talents down to usable ones, one row per type, and fills talentCounts with the
// number of holders. The first pass drops talents that cannot be used, the second folds
// duplicates, so a dropped holder is not counted.
void KVCombatResolutionVictoryCrew::mergeTalentRows()
{
    // Sorts the pointers in place. std::sort needs a strict ordering, so compareTalents() must not
    // call two equal talents smaller than each other.
    std::sort(talents->begin(), talents->end(), [](sg::SGObject* a, sg::SGObject* b) {
        return compareTalents(static_cast<KVETalentModel*>(a), static_cast<KVETalentModel*>(b));
    });
    KVMapShipSprite* own = playerShip();
    talentCounts.clear();
    // A talent that needs a craft stays only with the pilot of that craft; a
    // holder no longer aboard takes the talent with them.
    for (int i = static_cast<int>(talents->count()) - 1; i >= 0; --i) {
        // The walk goes from the end down, so a removal shifts only entries that have already been
        // looked at.
        auto* talent = static_cast<KVETalentModel*>(talents->objectAtIndex(static_cast<unsigned>(i)));
        talentCounts[talent->getTalentType()] = 0;
        KVEGameCharacterModel* holder = own->getCrewMember(talent->getGameCharacterId());
        bool keep = holder != nullptr;
        if (keep && talent->getReqCraftType() > 0) {
            keep = gamedb::readGameSmallCraftTypeByPilot(*getGameDb(), holder->getGameShipId(),
                                                         holder->getGameCharacterId()) == talent->getReqCraftType();
        }
        if (!keep) {
            talents->removeObjectAtIndex(static_cast<unsigned>(i));
        }
    }
    // One row per talent type, counting its holders.
    for (int i = static_cast<int>(talents->count()) - 1; i >= 0; --i) {
        auto* talent = static_cast<KVETalentModel*>(talents->objectAtIndex(static_cast<unsigned>(i)));
        // The first talent met of a type stays and later ones only raise the count. A duplicate's
        // place is filled with the last entry, which was already counted because the walk goes
        // down. With types A, A, B the result is B, A, and A counts 2.
        if (++talentCounts[talent->getTalentType()] > 1) {
            const unsigned last = talents->count() - 1;
            if (static_cast<unsigned>(i) != last) {
                talents->replaceObjectAtIndex(static_cast<unsigned>(i), talents->objectAtIndex(last));
            }
            talents->removeObjectAtIndex(last);
        }
    }
}

// ---- Orders ----------------------------------------------------------------------

void KVCombatResolutionVictoryCrew::runCommand(int rowIndex)
{
    if (rowIndex < 0 || static_cast<unsigned>(rowIndex) >= rows->count()) {
        return;
    }
    auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned>(rowIndex)));
    if (row == nullptr || row->getStyle() != 0 || row->getValue2() != 1) {
        return;
    }
    switch (row->getValue1()) {
    // Departing takes the same way out as the back key, so both share one path.
    case kDepart: keyBackClicked(); break;
    case kSabotage: sabotageEnemyShip(); break;
    case kPanic: panicEnemyCrew(); break;
    default: break;
    }
}

// Shuts input before the base class ends the fight, so that a second tap cannot start another
// order on the way out.
void KVCombatResolutionVictoryCrew::finishCombat()
{
    setInputEnabled(false);
    KVCombatResoBase::finishCombat();
}

// Damages the compartment next to the fight and tells the result. The roll, the Vandal bonus and
// the cap at 100 are worked out first, and then the model and the save get the same final value.
void KVCombatResolutionVictoryCrew::sabotageEnemyShip()
{
    // The order is counted and recorded before the damage is dealt, so a screen reopened
    // afterwards finds it spent and does not offer it again.
    ++ordersUsed;
    sabotageDone = true;
    recordOrders();
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    KVEShipDeckCompartmentModel* near =
        row->getCompartmentId() > 0 ? gamedb::readShipDeckCompartment(*db, row->getCompartmentId()) : nullptr;
    if (near != nullptr && near->getId() > 0) {
        const int before = near->getComponentDamage();
        // The base roll: a draw of 19 gives 50% damage before the Vandal bonus.
        int damage = randomBelow(50) + 31;
        KVMapShipSprite* own = playerShip();
        int vandals = 0;
        std::string note;
        for (unsigned i = 0; combatCharacters != nullptr && i < combatCharacters->count(); ++i) {
            auto* fighter = dynamic_cast<KVEGameCharacterModel*>(combatCharacters->objectAtIndex(i));
            if (fighter == nullptr) {
                continue;
            }
            // The fighter's own traits, by the id its trait rows carry.
            sg::SGArray* traits = gamedb::readSingleGameCharacterTraitsByAction(*db, 77, fighter->getGameCharacterId());
            for (unsigned t = 0; traits != nullptr && t < traits->count(); ++t) {
                auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(t));
                if (trait == nullptr || trait->getTraitId() != kVandalTrait) {
                    continue;
                }
                // A Vandal no longer aboard adds nothing.
                KVEGameCharacterModel* holder = own->getCrewMember(trait->getGameCharacterId());
                if (holder == nullptr) {
                    continue;
                }
                // Only the first four Vandals add damage, 10 each. With a base of 50, two of them
                // make it 70.
                if (vandals < 4) {
                    damage += 10;
                }
                ++vandals;
                note = resoText("%s's Vandal Trait added +10%% Damage.", holder->getDisplayName().c_str());
            }
        }
        if (vandals > 1) {
            note = resoText("%d Vandal crew members increased damage by +%d%% Damage.", vandals, 10 * vandals);
        }
        // Damage is a percentage and stops at 100: a component at 60 that takes 70 ends at 100,
        // not 130.
        const int after = std::min(100, before + damage);
        near->setComponentDamage(after);
        gamedb::updateShipDeckCompartmentDamage(*db, near->getId(), after);
        addResult("Ship Sabotaged!",
                  resoText("The boarding team strikes! The %s was %d%% Damaged and our sabotage leaves it %d%% "
                              "Damaged. %s",
                              near->getComponentName().c_str(), before, after, note.c_str()),
                  "clist_result_sabotage.png");
    }
    buildOptionList();
}

// Lays the dread effect on the enemy ship for 4 turns and, on a coin flip, a second one for 3. As
// with sabotage, the order is recorded before the effects are written.
void KVCombatResolutionVictoryCrew::panicEnemyCrew()
{
    ++ordersUsed;
    panicDone = true;
    recordOrders();
    CCGGameDb* db = getGameDb();
    // The effects are tied to this ship id. The order is offered only while boarding, where the id
    // is above 0 and not ours.
    const int enemyId = pending()->getCombatShipId();
    auto lay = [db, enemyId](int effect, int turns) {
        KVEGameShipEffectModel* row = KVEGameShipEffectModel::create();
        row->setGameShipId(enemyId);
        row->setEffectType(effect);
        row->setActiveTurns(turns);
        gamedb::insertGameShipEffect(*db, row);
    };
    // An effect that cannot be found gives an empty name, so the message is still put together.
    auto nameOf = [this](int effect) {
        KVEShipEffectModel* found = getDataDb()->readShipEffect(effect);
        return found != nullptr ? found->getEffectName() : std::string();
    };
    lay(kDreadEffect, 4);
    std::string effects = nameOf(kDreadEffect);
    if (coinFlip()) {
        lay(kBonusDreadEffect, 3);
        effects += " and a bonus debuff: " + nameOf(kBonusDreadEffect);
    }
    addResult("Crippling Dread!", resoText("Enemy ship and crew are now suffering from %s.", effects.c_str()),
              "clist_result_cripplecrew.png");
    buildOptionList();
}

// ---- Tabs ------------------------------------------------------------------------

void KVCombatResolutionVictoryCrew::showTab(int tabId)
{
    showReportTab(tabId, {2, 4}, [this](KVELinearLayer* page, int tab) {
        if (tab == 4) {
            addCrewCombatLog(page);
        } else {
            addLogEntries(page, kCrewWinItalicFont, "All crew members survived the battle.");
            addFighterPanels(page, "Victorious Crew", experienceEach, kCrewWinLevelCap);
        }
    });
}

// Gives the planet of the current zone, or 0 when there is no map, no current zone or no such zone
// in the save. A missing map is turned into zone -1, so the one test below covers it as well.
int KVCombatResolutionVictoryCrew::currentPlanetId()
{
    KVRegionMap* map = getRegionMap();
    const int zoneId = map != nullptr ? map->getCurrentZoneId() : -1;
    if (zoneId <= 0) {
        return 0;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(*getGameDb(), zoneId);
    return zone != nullptr && zone->getId() > 0 ? zone->getPlanetId() : 0;
}
