/*
 * Shows the result of a ship fight that was lost or surrendered, and applies what that result
 * costs. The work happens in init: inside one savepoint it marks the mission step, lets an outcome
 * block replace the result type, applies that type and marks the consequences as written, so a
 * later init for the same fight retells them instead of charging again. The apply methods change
 * models and save rows together and put their text into resultLines, which drawOptionList copies
 * under the Depart row at each redraw. Leaving runs through depart, which hands over to
 * finishCombat, or closes the fight itself when the defeat ended the career.
 */
#include "combatreso/KVCombatResolutionDefeat.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatResoRules.h"
#include "combat/KVCombatScreens.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "rules/KVCombatResultTexts.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "rules/KVKindIcons.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"

namespace {

constexpr int kDefeatSurrender = 4;
constexpr int kDefeatPermadeath = 2;
constexpr int kDefeatTradeAlliance = 6;
// An outcome block with this post code carries a result type in its argument, and init writes that
// type over the one in the row.
constexpr int kDefeatPrisonBlockCode = 555;
constexpr int kDefeatPrison = 3;
constexpr int kDefeatCoalition = 12;
constexpr int kDefeatSearchTalentAction = 65;

using combatreso::resoText;

bool defeatIsXeno(int faction) { return faction == 50 || faction == 51; }

// An amount of 4 to 6, one draw.
int defeatFourToSix() { return randomBelow(3) + 1 + 3; }

}  // namespace

KVCombatResolutionDefeat* KVCombatResolutionDefeat::create(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId)
{
    return combatreso::create<KVCombatResolutionDefeat>(delegate, mapHost, resTypeId);
}

void KVCombatResolutionDefeat::registerCombatScreen()
{
    combatreso::registerScreen<KVCombatResolutionDefeat>(KVCombatScreen::ShipDefeat);
}

KVCombatResolutionDefeat::~KVCombatResolutionDefeat() { SG_SAFE_RELEASE(resultLines); }

bool KVCombatResolutionDefeat::init(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId)
{
    // When this fails, none of the writes below have run and resultLines is still null.
    if (!initResultScreen(delegate, mapHost, "qv_event_shipcom_defeat", resTypeId)) {
        return false;
    }
    resultLines = sg::SGArray::create();
    // Pairs with the release in the destructor. The array has to outlive init, because each redraw
    // reads it again.
    resultLines->retain();
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    loadEnemyShip();
    const bool surrender = row->getCombatState() == kDefeatSurrender;
    // Read before this init writes its own mark. The hull repair and the choice between applying
    // and retelling both depend on this answer.
    alreadySettled = consequencesAlreadyWritten();
    // Spans the writes from the mission step to the mark that they are done. release() is reached
    // after all of them have returned, so the mark and the consequences it stands for belong to
    // one unit.
    KVESavepoint savepoint(*db->getDb(), "defeat_consequences");
    if (row->getMissionStepId() > 0) {
        markMissionStepLost();
    }
    addTab(1, surrender ? "Surrender" : "Defeat",
           surrender ? "We have stilled our engines and surrendered to the will of another captain"
                     : "Our ship and crew have been defeated in the void",
           "btn_tab_orders");
    addTab(4, "Combat Log", "Battle report of the last 30 actions", "btn_tab_combatlog");
    addTab(2, "Ship Report", "Every action has repercussions", "btn_tab_shipreport");
    addTab(3, "Crew Report", "Every battle has consequences", "btn_tab_crew");
    initCommandList(surrender ? "SURRENDERED IN THE VOID, CAPTAIN!" : "DEFEAT IN BATTLE, CAPTAIN!");

    // This must stay ahead of applyResultType, since the block can change which result is applied.
    // It is also evaluated on a repeated init, because the ready flag it sets decides further down
    // whether the panels start hidden.
    if (row->getLossBlockId() > 0 && !outcomeBlockPlayed() && outcomeBlockQualifies(row->getLossBlockId())) {
        setOutcomeBlockReady(true);
        KVEBlock2Model* block = getDataDb()->readBlock2(row->getLossBlockId());
        // With post code 555 and argument 3, for example, the row's result type becomes 3 and
        // applyPrison runs, whatever type the row held before.
        if (block->getPostCode1() == kDefeatPrisonBlockCode) {
            row->setResTypeId(block->getPostCodeArg1());
            KVEGameShipModel* ours = playerShip()->getShip();
            // A prisoner keeps the ship, so a wreck is brought back to half its maximum hull,
            // rounded down: a maximum of 75 gives 37. A hull above 0 is left as it is, and a
            // defeat already settled repairs nothing.
            if (block->getPostCodeArg1() == kDefeatPrison && ours->getHull() <= 0 && !alreadySettled) {
                ours->setHull(ours->getHullMax() / 2);
                gamedb::updateGameShipCombat(*db, ours);
            }
        }
    }
    if (alreadySettled) {
        // None of the apply methods run on this path, so cargo, reputation, turns and score are
        // not charged a second time.
        retellResultLines(resultLines, "The consequences of this defeat were recorded when it was first reported.",
                          "clist_result_reploss.png");
        // The career the defeat ended stays ended: leaving goes back to the
        // bottom of the scene stack, not on to the fight's mission step.
        gameOver = row->getCareerEnded() != 0;
    } else {
        driftCrewTrait(89, false);
        // The type is taken from the row and not from the resTypeId parameter, because the outcome
        // block above may have just replaced it.
        applyResultType(row->getResTypeId());
        raiseScore(17);
        if (enemyFactionRank != nullptr && defeatIsXeno(enemyFactionRank->getFactionId())) {
            raiseScore(40);
        }
        // Comes after the consequences, since this mark is what sends the next init down the
        // retelling path.
        markConsequencesWritten();
    }
    savepoint.release();
    buildOptionList();
    // The panels stay hidden while an outcome block is waiting. runOutcomeBlock shows them again
    // if the block no longer qualifies when its turn comes.
    if (row->getLossBlockId() > 0 && isOutcomeBlockReady()) {
        showPanels(false);
    }
    return true;
}

int KVCombatResolutionDefeat::outcomeBlockId()
{
    KVEGameCombatPendingModel* row = pending();
    // 0 stands for no block, which matches init, where an id counts as a block when it is above 0.
    return row != nullptr ? row->getLossBlockId() : 0;
}

void KVCombatResolutionDefeat::runOutcomeBlock()
{
    // The block's codes were asked once, as the screen was made; its bounds
    // are judged again now, on what the screen's consequences left.
    if (!outcomeBlockQualifies(outcomeBlockId())) {
        // Without this the panels that init hid would stay hidden when the block is dropped, and
        // the captain could not reach the results.
        showPanels(true);
        return;
    }
    KVCombatResolutionBaseShip::runOutcomeBlock();
}

// Decides two things: which wording defeatOutcomeText gives, and whether applyFatal ends the
// career or lets the captain go on.
bool KVCombatResolutionDefeat::lethal() { return getGameData()->getDefeatMode() == kDefeatPermadeath; }

void KVCombatResolutionDefeat::addLine(const std::string& title, const std::string& text, const std::string& icon)
{
    tellResultLine(resultLines, resultLine(title, text, icon));
}

void KVCombatResolutionDefeat::addRepLossLine(KVECharacterRankModel* rank, int amount)
{
    // With no rank or an exempt faction there is neither a loss nor a line, so callers can pass
    // the result of getCharacterRank without testing it.
    if (rank == nullptr || isStandingExempt(rank->getFactionId())) {
        return;
    }
    // loseRep changes the rank in memory and reports through its return value what else dropped: a
    // field of -1 means that one step was lost there, and null means there is nothing to report.
    // The rank must be saved afterwards, as the loss is otherwise not written here.
    KVECharacterRankModel* change = rank->loseRep(amount);
    gamedb::updateCharacterRank(*getGameDb(), rank);
    const char* format = "We lost %d Reputation with %s.";
    // One extra loss is named at most, in the order military rank, permit, edict. If a rank and a
    // permit both fell, the line mentions the rank alone.
    if (change != nullptr && change->getRank() == -1) {
        format = "We lost %d Rep and one Military Rank with %s.";
    } else if (change != nullptr && change->getPermit() == -1) {
        format = "We lost %d Rep and one rank of our Trade Permit with %s.";
    } else if (change != nullptr && change->getEdict() == -1) {
        format = "We lost %d Rep and one rank of our Edict with %s.";
    }
    addLine("Reputation Lost", resoText(format, amount, factionShortName(rank->getFactionId())),
            "clist_result_reploss.png");
}

void KVCombatResolutionDefeat::crewAward(int picksXp, int picksMorale, const char* title, const char* format)
{
    KVTurnProcessor* processor = turns();
    // Both stay 0 when there is no turn processor, and the line is still told with those zeros.
    int experience = 0;
    int morale = 0;
    if (processor != nullptr) {
        // The two amounts are separate draws, so a crew may gain 4 and lose 6. The line shows the
        // totals the processor returns, and the format must therefore take two integers,
        // experience first and morale second.
        experience = processor->gainCrewExperience(defeatFourToSix(), picksXp);
        morale = processor->lowerSpiritOfCrewMembers(defeatFourToSix(), picksMorale);
    }
    addLine(title, resoText(format, experience, morale), "clist_result_gainxp.png");
}

int KVCombatResolutionDefeat::effectivePermit(int& allyFactionId)
{
    // -1 tells the caller that no ally raised the permit. applyLoot and applySearch choose between
    // the Trade Permit and Trade Alliance wording by it.
    allyFactionId = -1;
    const int enemyPermit = enemyFactionRank->getPermit();
    int permit = enemyPermit;
    sg::SGArray* alliances = gamedb::readGameConflicts(*getGameDb(), enemyFactionId(), kDefeatTradeAlliance);
    for (unsigned i = 0; alliances != nullptr && i < alliances->count(); ++i) {
        auto* conflict = dynamic_cast<KVEGameConflictModel*>(alliances->objectAtIndex(i));
        if (conflict == nullptr) {
            continue;
        }
        const int other = conflict->getOtherFaction(enemyFactionId());
        KVECharacterRankModel* rank = getRegionMap()->getCharacterRank(other);
        // The first ally with a better permit than the enemy's ends the search, even if a later
        // one is better still, and its value is capped at 3. With an enemy permit of 1 and allies
        // at 2 and then 5, the result is 2 from the first ally; with the ally at 5 alone it is 3.
        if (rank != nullptr && rank->getPermit() > enemyPermit) {
            allyFactionId = other;
            permit = rank->getPermit() > 3 ? 3 : rank->getPermit();
            break;
        }
    }
    return permit;
}

void KVCombatResolutionDefeat::applyResultType(int resTypeId)
{
    // A type outside 1 to 8 falls through to default and adds no lines, but the trait drift and
    // score that init applies around this call still count.
    switch (resTypeId) {
    case 1: applyLoot(); break;
    case 2: applySearch(); break;
    case 3: applyPrison(); break;
    case 4: applyFatal(4, "Executed after a terrible defeat in ship combat."); break;
    case 5: applyFatal(5, "Killed outright in ship combat during the furious trade of weapon fire."); break;
    case 6:
        addLine("Disgraced", defeatOutcomeText(6, lethal()), "clist_result_reploss.png");
        // The loss is drawn from 1 to 10 here, and from 1 to 4 for type 8 below.
        addRepLossLine(enemyFactionRank, 1 + randomBelow(10));
        crewAward(5, 5, "Crew Experience", "Across the entire crew, we gained %d Experience and lost %d Morale.");
        // This is a second drift of the same trait for this result, since init has already made
        // one before calling applyResultType.
        driftCrewTrait(89, false);
        break;
    case 7: applyFatal(7, "Killed in ship combat as the hull collapsed the bridge was vented to the void."); break;
    case 8:
        addLine("Reported", defeatOutcomeText(8, lethal()), defeatOutcomeIcon(8));
        addRepLossLine(enemyFactionRank, 1 + randomBelow(4));
        crewAward(5, 5, "Crew Experience", "Across the entire crew, we gained %d Experience and lost %d Morale.");
        break;
    default: break;
    }
}

void KVCombatResolutionDefeat::applyLoot()
{
    int ally = -1;
    const int permit = effectivePermit(ally);
    // The permit protects the hold as a whole: at 2 or more nothing is taken, below that
    // everything is. A captain with permit 1 whose ally grants 2 keeps the cargo, and the line
    // names the ally.
    if (permit >= 2) {
        if (ally != -1) {
            addLine("Protected by Trade Alliance",
                    resoText("This faction's Trade Alliance with %s is enough to dissuade any looting.",
                               factionShortName(ally)),
                    "clist_result_permit.png");
            crewAward(7, 5, "Crew Morale and Experience",
                      "The protection of the Trade Alliance bolsters our crew even though they are pushed around by "
                      "the boarding forces. Across our entire crew, we gained %d Experience and lost %d Morale.");
        } else {
            addLine("Protected by Trade Permit", "The Captain's Trade Permit is enough to dissuade any looting.",
                    "clist_result_permit.png");
            crewAward(3, 3, "Crew Morale and Experience",
                      "Our Trade Permit ensures a peaceful and quick exchange with the boarding forces. Across our "
                      "entire crew, we gained %d Experience and lost %d Morale.");
        }
    } else {
        KVMapShipSprite* own = playerShip();
        const int shipId = own->getShip()->getId();
        sg::SGArray* cargo = gamedb::readShipCargos(*getGameDb(), shipId);
        // A null list and an empty one are treated alike, which also keeps the loop below from
        // touching a null list.
        const bool empty = cargo == nullptr || cargo->count() == 0;
        if (empty) {
            addLine("Empty Cargo Hold", "The enemy crew scoured our cargo hold but found nothing to loot.",
                    "clist_result_loot.png");
        } else {
            addLine("Looted", defeatOutcomeText(1, lethal()), "clist_result_loot.png");
            for (unsigned i = 0; i < cargo->count(); ++i) {
                auto* item = dynamic_cast<KVEShipCargoModel*>(cargo->objectAtIndex(i));
                if (item == nullptr) {
                    continue;
                }
                addLine(resourceName(item->getCargoTypeId()),
                        resoText("Our enemies confiscated %d units from our hold, which originally cost us %s.",
                                   item->getCargoCount(), formatMoney(item->getCargoCost())),
                        "clist_result_loot.png");
            }
        }
        // The hold is emptied with one delete, after its rows were read so that the lines can
        // quote units and cost. The ship sprite keeps its own total, which has to be zeroed along
        // with the rows.
        gamedb::deleteShipCargoByShip(*getGameDb(), shipId);
        own->setCargoTotal(0);
        // Finding nothing costs the crew more: morale is lowered with 10 picks instead of 5.
        if (empty) {
            crewAward(5, 10, "Crew Morale and Experience",
                      "Frustrated by the lack of cargo to steal, the looters take it out on our crew. Across our "
                      "entire crew, we gained %d Experience and lost %d Morale.");
        } else {
            crewAward(5, 5, "Crew Morale and Experience",
                      "Watching the other crew drag our cargo back to their ship is painful but no blood was shed. "
                      "Across our entire crew, we gained %d Experience and lost %d Morale.");
        }
    }
    // Reached from every branch above, so the trait drifts the same way whether the hold was
    // protected, empty or looted.
    driftCrewTrait(65, false);
}

void KVCombatResolutionDefeat::applySearch()
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    const int shipId = own->getShip()->getId();
    const int faction = enemyFactionId();
    // Cleared in two places alone, a failed mission and a seized cargo. Goods that are hidden or
    // protected leave it true, and so does an Edict that prevents the search, so those cases end
    // in the nothing-found award.
    bool nothingFound = true;
    if (enemyFactionRank->getEdict() >= 2) {
        addLine("Protected by Edict", "The Captain's Edict was enough to dissuade any search of the ship.",
                "clist_result_edict.png");
    } else {
        const int turn = getGameData()->getTurn();
        KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*db, turn, kDefeatSearchTalentAction, shipId);
        sg::SGArray* items = gamedb::readGameMissionItems(*db);
        if (items != nullptr && items->count() > 0) {
            // The mission items are looked up first, so a talent is spent only when there is
            // something to hide.
            if (talent != nullptr && talent->getId() != -1 && talent->getResultType() == 1) {
                const int hidden = static_cast<int>(items->count());
                // Dropping the list makes the item loop below do nothing, so one talent hides all
                // the mission items at once. The count has to be taken first because the line
                // quotes it. Ordinary cargo is still searched.
                items = nullptr;
                // Records the turn of use for this talent, the same turn value that the random
                // pick above was given.
                gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
                KVEGameCharacterModel* holder = own->getCrewMember(talent->getGameCharacterId());
                addLine(talent->getTalentName(),
                        resoText("%s's %s Talent helped to hide %d mission-critical packages, passengers or "
                                   "prisoners.",
                                   holder != nullptr ? holder->getDisplayName().c_str() : "",
                                   talent->getTalentName().c_str(), hidden),
                        talent->getPngPath());
            }
            static const char* const kProtected[] = {"Our special cargo was protected by Divudo Law.",
                                                     "Our passenger was protected by Divudo Law.",
                                                     "Our prisoner was protected by Divudo Law."};
            static const char* const kFailed[] = {"The package was confiscated.", "Our passenger was executed.",
                                                  "Our prisoner was released."};
            for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
                auto* item = dynamic_cast<KVEGameMissionItemModel*>(items->objectAtIndex(i));
                // An item matters if it is aimed against the enemy's faction and was not issued by
                // that same faction. The rest are passed over without a line.
                if (item == nullptr || item->getAgainstFactionId() != faction || item->getFactionId() == faction) {
                    continue;
                }
                const int type = item->getItemType();
                // The item type indexes the three-entry text tables as type - 1, so types outside
                // 1 to 3 get an empty text instead of a read past the table.
                const bool known = type >= 1 && type <= 3;
                // Legality is tested before permits, so an item above 10 is protected even when
                // the captain holds no permit. Otherwise the item's permit is compared with the
                // captain's own permit from the enemy faction, without any help from allies: an
                // item needing 2 fails at permit 1 and passes at 2.
                if (item->getLegal() > 10) {
                    addLine("Mission Protected", known ? kProtected[type - 1] : "", "clist_result_success.png");
                } else if (item->getPermit() > enemyFactionRank->getPermit()) {
                    // The mission is read before it is deleted, because its faction and contact
                    // are needed for the penalties. An id of -1 is treated like a missing mission:
                    // the penalties are skipped, but the delete and the failure line still follow.
                    KVEGameMissionModel* mission = gamedb::readGameMission(*db, item->getMissionId());
                    if (mission != nullptr && mission->getId() != -1) {
                        // The reputation is lost with the faction that gave the mission, not with
                        // the one that searched the ship.
                        addRepLossLine(getRegionMap()->getCharacterRank(mission->getFactionId()), 10);
                        gamedb::removeGameContactRep(*db, mission->getContactId());
                    }
                    gamedb::deleteGameMission(*db, item->getMissionId());
                    nothingFound = false;
                    addLine("Mission Failed", known ? kFailed[type - 1] : "", "clist_result_reploss.png");
                } else {
                    addLine("Mission Protected", "The Captain's Trade Permits have protected our mission's special cargo.",
                            "clist_result_permit.png");
                }
            }
        }
        int ally = -1;
        const int permit = effectivePermit(ally);
        bool protectedCargo = false;
        // The Coalition honours the permits of its member factions.
        const bool coalition = faction == kDefeatCoalition;
        sg::SGArray* cargo = gamedb::readShipCargos(*db, shipId);
        for (unsigned i = 0; cargo != nullptr && i < cargo->count(); ++i) {
            auto* item = dynamic_cast<KVEShipCargoModel*>(cargo->objectAtIndex(i));
            if (item == nullptr) {
                continue;
            }
            bool seize = false;
            if (coalition) {
                // For the Coalition one member faction among 1 to 9 with a high enough permit is
                // sufficient, and the answer is worked out anew for each cargo. The permit from
                // effectivePermit is not used in this branch, and protectedCargo is not set, so
                // kept cargo gets no protection line.
                bool safe = false;
                for (int member = 1; member <= 9 && !safe; ++member) {
                    KVECharacterRankModel* rank = getRegionMap()->getCharacterRank(member);
                    safe = rank != nullptr && rank->getPermit() >= item->getPermit();
                }
                seize = !safe;
            } else if (item->getPermit() > permit) {
                // The raised permit counts here, unlike for the mission items. If an ally lifts it
                // from 1 to 2, cargo needing 2 is kept and cargo needing 3 is seized.
                seize = true;
            } else {
                protectedCargo = true;
            }
            if (!seize) {
                continue;
            }
            nothingFound = false;
            // Rows are removed one by one, since part of the hold may stay, and the ship's tally
            // is lowered by the same count below so that the two agree.
            gamedb::deleteShipCargo(*db, item->getId());
            addLine("Illegal Cargo Seized",
                    resoText(item->getCargoCount() == 1 ? "Our %d unit of %s was seized from the hold."
                                                        : "Our %d units of %s were seized from the hold.",
                             item->getCargoCount(), resourceName(item->getCargoTypeId())),
                    "clist_result_loot.png");
            own->addToTally(-item->getCargoCount());
        }
        // Told once for the whole hold, however many cargoes were kept. It can follow seizure
        // lines when the hold was mixed.
        if (protectedCargo && permit >= 0) {
            if (ally != -1) {
                addLine("Protected by Trade Alliance",
                        resoText("This faction's Trade Alliance with %s is binding and protects our legally carried "
                                   "cargo from confiscation.",
                                   factionShortName(ally)),
                        "clist_result_permit.png");
            } else {
                addLine("Protected by Trade Permit",
                        "The captain's Trade Permits are binding and protect our legally carried cargo from "
                        "confiscation.",
                        "clist_result_permit.png");
            }
        }
    }
    // An empty search drifts trait 65 the opposite way from a search that took something.
    if (nothingFound) {
        driftCrewTrait(65, true);
        crewAward(5, 5, "Crew Morale and Experience",
                  "The enemy searched our ship but found nothing. Across our entire crew, we gained %d Experience and "
                  "lost %d Morale.");
    } else {
        driftCrewTrait(65, false);
    }
}

void KVCombatResolutionDefeat::applyPrison()
{
    addLine("Prison", defeatOutcomeText(3, lethal()), "clist_result_prison.png");
    KVECharacterRankModel* rank = enemyFactionRank;
    // The worse or better known the captain is, the wider the roll: a reputation of -20 and one of
    // 20 both give a die of 60 sides. prisonSentenceTurns turns the roll into the sentence.
    const int sentence = prisonSentenceTurns(rollDie(3 * std::abs(rank->getRep())));
    KV2GameDataModel* data = getGameData();
    // The turn counter jumps by the whole sentence and is saved before the galaxy is updated
    // below, so the updates run with the date of release.
    data->setTurn(data->getTurn() + sentence);
    getGameDb()->updateGameData(data);
    KVTurnProcessor* processor = turns();
    for (int i = 0; i < prisonGalaxyUpdates(sentence); ++i) {
        if (processor != nullptr) {
            processor->updateGalaxy();
        }
        // Each update lifts a reputation below -30 by 5 until it is no longer below that mark.
        // From -42 it goes to -37, -32 and -27 and then stays there, even if more updates follow.
        // This also happens when there is no turn processor.
        if (rank->getRep() < -30) {
            rank->setRep(rank->getRep() + 5);
        }
    }
    // What the years inside earned back is kept.
    if (!isStandingExempt(rank->getFactionId())) {
        gamedb::updateCharacterRank(*getGameDb(), rank);
    }
}

void KVCombatResolutionDefeat::applyFatal(int resultType, const char* cause)
{
    const char* titles[] = {"Executed", "Captain Killed", "", "Ship Destroyed"};
    const char* icons[] = {"clist_result_death.png", "clist_result_death.png", "", "clist_result_destroy.png"};
    // resultType must lie between 4 and 7, as it indexes both tables after subtracting 4. The
    // blank slot belongs to type 6, which applyResultType handles without coming here.
    addLine(titles[resultType - 4], defeatOutcomeText(resultType, lethal()), icons[resultType - 4]);
    // The profile's count of spared captains, once the save has committed
    // the defeat; a profile that cannot be written costs the count, not the
    // defeat.
    if (CCGGameDb* save = getGameDb()) {
        profilemirror::countExecution(save->getDb(), getCoreDb(), save->getSlotNumber());
    }
    // In permadeath the career ends and the method returns, so no healing or hull repair follows.
    // The flag on the row is what lets a later init restore gameOver when it takes the retelling
    // path.
    if (lethal()) {
        if (KVTurnProcessor* processor = turns()) {
            processor->endCaptainCareer(cause);
        }
        gameOver = true;
        pending()->setCareerEnded(1);
        recordSettled();
        return;
    }
    // Outside permadeath each type is softened in its own way. Type 4 has no branch here, so it
    // leaves just its line and the execution count.
    if (resultType == 5) {
        // The captain survives with half his wounds healed.
        KVEGameCharacterModel* captain = playerShip()->getCaptain();
        if (KVTurnProcessor* processor = turns()) {
            // When the ship has no captain model, the crew member with id 1 is healed instead.
            processor->healCrewMember(captain != nullptr ? captain->getGameCharacterId() : 1, 50);
        }
    } else if (resultType == 7) {
        KVEGameShipModel* ours = playerShip()->getShip();
        ours->setHull(ours->getHullMax() / 2);
        // The new hull is set on the model first and then saved from it, so the ship in play and
        // the save agree.
        gamedb::updateGameShipCombat(*getGameDb(), ours);
    }
}

void KVCombatResolutionDefeat::buildOptionList()
{
    // Drawn once the open step, if any, stands: after the lines it told.
    whenStepStands([this] { drawOptionList(); });
}

void KVCombatResolutionDefeat::drawOptionList()
{
    refreshCreditTray(layerWidth);
    KVEGameCombatPendingModel* row = pending();
    // The rows are rebuilt from nothing at each draw while resultLines stays untouched, so drawing
    // again does not repeat lines.
    rows->removeAllObjects();
    KVEGenericTableItem* depart =
        orderRow("Depart", "We can depart after reviewing the results.", "clist_result_leave.png", 1);
    rows->addObject(depart);
    for (unsigned i = 0; i < resultLines->count(); ++i) {
        rows->addObject(resultLines->objectAtIndex(i));
    }
    // Derived from the row at each draw and not added to resultLines, so it appears alike on a
    // first and on a repeated showing.
    if (row->getMissionStepId() > 0) {
        rows->addObject(resultLine("Mission Failure",
                                   "We have failed in our attempt to complete this mission. No further action can be "
                                   "taken to right its course.",
                                   "clist_result_missionfail.png"));
    }
    const int ai = row->getAiType();
    // professionName is asked for types 1 to 51 alone; any other value shows the placeholder word.
    const char* profession = ai >= 1 && ai <= 51 ? professionName(ai) : "ERROR";
    const char* attitude = relationWord(row->getHostilityIndex());
    const char* faction = factionName(enemyFactionId());
    if (row->getCombatState() == kDefeatSurrender) {
        summaryText = resoText("The Captain has elected to surrender to the %s %s %s.", attitude, faction, profession);
    } else {
        summaryText = resoText("We were defeated when our %s. The %s %s %s has claimed victory.",
                                 combatEndReasonText(row->getResAltTypeId()), attitude, faction, profession);
    }
    // Added after either wording, since gameOver can come from this init or from a career that the
    // row already records as ended.
    if (gameOver) {
        summaryText += "\nGAME OVER!";
    }
    setSummaryText(summaryText);
    rowCount = static_cast<int>(rows->count());
    reloadCommandRows();
    buildSidePanel(RightFrameScale::Whole);
}

void KVCombatResolutionDefeat::depart()
{
    // Depart can be reached from the row, the back key and a navigate key, so a second request
    // while leaving must not close the fight twice.
    if (leaving) {
        return;
    }
    leaving = true;
    setInputEnabled(false);
    // The captain plays on, so closing the fight and choosing where to go next are left to the
    // base class's path.
    if (!gameOver) {
        finishCombat();
        return;
    }
    // The career is over: the row goes and the save is kept, and play returns
    // to the bottom of the scene stack.
    const int pendingId = combatDelegate->getCombatPendingId();
    // Both ids are copied before the deletes, while the pending row is still there to be read.
    const int resultId = pending()->getId();
    try {
        // The fight's row and its applied-result mark are removed under one savepoint, so one is
        // not meant to go without the other.
        gamedb::runUnderSavepoint(*getGameDb()->getDb(), "career_over", [this, pendingId, resultId] {
            gamedb::deleteGameCombatPending(*getGameDb(), pendingId);
            gamedb::clearCombatResultApplied(*getGameDb(), resultId);
        });
    } catch (const std::exception& error) {
        // This path returns before the commit and the scene change, so the captain stays on this
        // screen.
        sg::SGLog("Ship defeat: the ended career's fight could not be closed: %s", error.what());
        // The fight stays as the save holds it (the game is made again from
        // it), and the captain is told why.
        leaving = false;
        tellRefusal("The fight's end could not be recorded and did not happen.", error);
        return;
    }
    if (KVRegionMap* map = getRegionMap()) {
        // The commit comes before the scenes are popped, so the deletes above are handed to the
        // save while the map is still in place.
        map->commitSaveTransaction();
    }
    sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
}

void KVCombatResolutionDefeat::runCommand(int rowIndex)
{
    if (rowIndex < 0 || static_cast<unsigned>(rowIndex) >= rows->count()) {
        return;
    }
    auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned>(rowIndex)));
    // Choosing a row with another first value does nothing.
    if (row != nullptr && row->getValue1() == 1) {
        depart();
    }
}

void KVCombatResolutionDefeat::keyBackClicked()
{
    if (!leaving) {
        depart();
    }
}

void KVCombatResolutionDefeat::keyReleased(int key)
{
    if (isNavigateKey(key)) {
        depart();
        return;
    }
    KVCombatResolutionBaseShip::keyReleased(key);
}

void KVCombatResolutionDefeat::showTab(int tabId)
{
    // The ids match the tabs added in init; tab 1, the orders, is not in this list. The last
    // branch therefore serves tab 4, the combat log, and the crew page puts its log entries above
    // the injuries.
    showReportTab(tabId, {2, 3, 4}, [this](KVELinearLayer* page, int tab) {
        if (tab == 2) {
            addComponents(page);
        } else if (tab == 3) {
            addLogEntries(page);
            addCrewInjuries(page, false);
        } else {
            addShipCombatLog(page);
        }
    });
}
