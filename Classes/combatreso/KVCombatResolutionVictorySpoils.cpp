// What the victory screen's orders do with the beaten ship: ransom it,
// destroy it, salvage its wreck (with a Junker captain's repairs).
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <cstdio>
#include <set>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "combat/KVCombatResoRules.h"
#include "combatreso/KVCombatResolutionVictory.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "host/KVRegionMap.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVKindIcons.h"
#include "director/SGLog.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// The codes in this group belong to separate id spaces, so equal numbers do not mean the same
// thing. Some are action codes passed to the trait and talent readers (86, 87, 75, 106), some are
// trait ids compared with getTraitId or hasTrait (45, 78, 154, 70, 197, 186), and 478 and 330 are
// talent types.
constexpr int kSpoilsSparingTraits = 86;
constexpr int kSpoilsPeacemaker = 45;
constexpr int kSpoilsMerciless = 78;
constexpr int kSpoilsRansomAction = 87;
constexpr int kSpoilsPrincipled = 154;
constexpr int kSpoilsEscortTalent = 478;
constexpr int kSpoilsPrincipledTalent = 330;
constexpr int kSpoilsSalvageTraits = 75;
constexpr int kSpoilsVulture = 70;
constexpr int kSpoilsXenoSalvageAction = 106;
constexpr int kSpoilsDreadLegacy = 197;
constexpr int kSpoilsBroodEraEvent = 9035;
constexpr int kSpoilsArtifactFind = 5;  // the quadrant rumour of an artifact find
constexpr int kSpoilsRideze = 50;
constexpr int kSpoilsRidezeArtifacts = 51;
constexpr int kSpoilsJunker = 186;
constexpr int kSpoilsSalvageBay = 24;
// Handed to readShipComponentForExplorer together with kSpoilsSalvageBay when salvageBay looks for
// a component to use.
constexpr int kSpoilsBayDamageLimit = 60;
// Ceiling on the scrap of an ordinary wreck before any percentage is added, so the sum paid out
// can be higher than this.
constexpr int kSpoilsOrdinaryCap = 26500;
// Ceiling for a xeno wreck, set at a different point from the ordinary one: after the percentages
// and the infestation bonus, but before the hunter talent's multiplier.
constexpr int kSpoilsXenoCap = 99750;
// Serves both as the key for getCharacterRank and as the faction id the returned rank is checked
// against.
constexpr int kSpoilsRadev = 11;

// Arguments are taken by value and handed to formatText behind a printf-style format, so their
// number and types have to match the placeholders in the string.
template <typename... Args>
std::string spoilsText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// Factions 50 and 51 take the xeno branches: no morale reactions on ransom or destruction, a
// separate destroy text with a second experience award, and salvageXeno in place of
// salvageOrdinary.
bool spoilsIsXeno(int faction) { return faction == 50 || faction == 51; }

// trunc((1 + percent / 100) x value) in single precision.
int spoilsWithPercent(int percent, int value)
{
    return static_cast<int>((1.0f + static_cast<float>(percent) / 100.0f) * static_cast<float>(value));
}

}  // namespace

// Entry point for the screen's order buttons. Looting and conscripting open their own screens and
// return before a savepoint exists, and unknown ids are ignored. The four remaining orders change
// the game and share one savepoint, with recordOutcome run before it is released.
void KVCombatResolutionVictory::runOrder(int commandId)
{
    if (commandId == kLootCargo) {
        openLootCargo();
        return;
    }
    if (commandId == kConscriptCrew) {
        openConscriptCrew();
        return;
    }
    // This filter has to stay in step with the switch below. An id let through here without its
    // own case would fall to the default branch and salvage the wreck.
    if (commandId != kRansom && commandId != kDestroy && commandId != kSalvage && commandId != kTakeFuel) {
        return;
    }
    CCGGameDb* db = getGameDb();
    // An order's writes go in together or not at all: a failure is told,
    // and the game is made again from the save.
    try {
        // Declared inside the try block so that, when an order throws, its destructor has already
        // run by the time the catch body reports the refusal. Release comes last, after
        // recordOutcome, so a failure there undoes the order as well.
        KVESavepoint savepoint(*db->getDb(), "victory_order");
        switch (commandId) {
        case kRansom: ransomEnemy(); break;
        case kDestroy: destroyEnemy(); break;
        case kTakeFuel: takeFuel(); break;
        default: salvageWreck(); break;
        }
        recordOutcome();
        savepoint.release();
    } catch (const std::exception& error) {
        sg::SGLog("Victory: order %d failed: %s", commandId, error.what());
        tellRefusal("The order could not be carried out.", error);
    }
}

// Changes the money in the loaded game data and writes that data in the same call, so the two
// agree. Both salvage paths book their total through here once the bay bonus is in it; the ransom
// does the same two steps itself.
void KVCombatResolutionVictory::bookMoney(int amount)
{
    KV2GameDataModel* data = getGameData();
    data->addMoney(amount);
    getGameDb()->updateGameData(data);
}

// Applies the crew's feelings about the fate of the beaten crew and returns the sentences for the
// result line. The two amounts are signed: above zero raises morale, otherwise morale falls by the
// negated amount. The ransom calls it with 8 and -3, the destruction with -10 and 10. With nobody
// affected the text is empty.
std::string KVCombatResolutionVictory::moraleReactions(int peaceMorale, int mercilessMorale, bool ransom)
{
    KVMapShipSprite* own = playerShip();
    KVTurnProcessor* processor = turns();
    const int enemyFaction = enemyFactionId();
    sg::SGArray* traits =
        gamedb::readShipCrewTraitsByAction(*getGameDb(), kSpoilsSparingTraits, own->getShip()->getId());
    int peace = 0;
    int merciless = 0;
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait == nullptr) {
            continue;
        }
        const int member = trait->getGameCharacterId();
        if (trait->getTraitId() == kSpoilsPeacemaker) {
            if (processor != nullptr) {
                if (peaceMorale > 0) {
                    processor->raiseCrewSpirit(member, peaceMorale, false);
                } else {
                    // lowerCrewSpirit takes the size of the loss as a positive number, so the sign
                    // is turned here: an argument of -10 lowers morale by 10.
                    processor->lowerCrewSpirit(member, -peaceMorale);
                }
            }
            ++peace;
        } else if (trait->getTraitId() == kSpoilsMerciless) {
            KVEGameCharacterModel* holder = own->getCrewMember(member);
            // On a ransom a Merciless member of the enemy's own faction is
            // content to see them spared.
            if (ransom && holder != nullptr && holder->getFactionId() == enemyFaction) {
                // Skips the tally as well as the morale change, so this member is left out of the
                // number named in the text.
                continue;
            }
            if (processor != nullptr) {
                if (mercilessMorale > 0) {
                    processor->raiseCrewSpirit(member, mercilessMorale, false);
                } else {
                    processor->lowerCrewSpirit(member, -mercilessMorale);
                }
            }
            ++merciless;
        }
    }
    std::string text;
    // The morale figures in these sentences are literals and do not come from the arguments.
    // Whoever changes the amounts at a call in ransomEnemy or destroyEnemy has to change the
    // matching sentence too.
    if (ransom) {
        if (peace > 0) {
            text += spoilsText(peace > 1 ? "%d crew with the Peacemaker Trait have gained 8 Morale. "
                                         : "%d crew with the Peacemaker Trait has gained 8 Morale. ",
                               peace);
        }
        if (merciless > 0) {
            text += spoilsText(merciless > 1 ? "%d crew with the Merciless Trait have lost 3 Morale."
                                             : "%d crew with the Merciless Trait has lost 3 Morale.",
                               merciless);
        }
    } else {
        if (peace > 0) {
            text += spoilsText(peace > 1 ? "%d Peacemaker crew have lost 10 Morale. "
                                         : "%d Peacemaker crew has lost 10 Morale. ",
                               peace);
        }
        if (merciless > 0) {
            text += spoilsText(merciless > 1 ? "%d Merciless crew have gained 10 Morale."
                                             : "%d Merciless crew has gained 10 Morale.",
                               merciless);
        }
    }
    return text;
}

// Adds up what the enemy ship's compartments are worth at the given share of their install cost,
// scaled by how intact they are. The callers pass 0.04 for a ransom, 0.085 for an ordinary wreck
// and 0.1 for a xeno wreck. No bonus or cap is in this figure; the callers apply those.
int KVCombatResolutionVictory::salvageValue(double share)
{
    sg::SGArray* compartments = gamedb::readShipDeckCompartments(*getGameDb(), pending()->getCombatShipId());
    int sum = 0;
    for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        // A compartment at 100 damage or more is worth nothing. Leaving it out also keeps the
        // intact fraction above zero, so nothing is subtracted from the sum.
        if (compartment == nullptr || compartment->getComponentDamage() >= 100) {
            continue;
        }
        const auto intact = static_cast<float>((100.0 - compartment->getComponentDamage()) / 100.0);
        // Truncated per compartment, not on the total. A cost of 1000 at 25 damage and share 0.1
        // adds 75. Three undamaged compartments costing 115 add 11 each, so 33 and not 34, and
        // very cheap ones can add nothing.
        sum += static_cast<int>(static_cast<float>(compartment->getInstallCost()) * intact * static_cast<float>(share));
    }
    return sum;
}

// ---- Ransom ------------------------------------------------------------------------

void KVCombatResolutionVictory::ransomEnemy()
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    const int shipId = own->getShip()->getId();
    const int turn = getGameData()->getTurn();
    int repLoss = rollDie(6);
    setReputationLost(true);
    KVTurnProcessor* processor = turns();
    // Without a turn processor nobody gains experience and the result line reports 0.
    const int xp = processor != nullptr ? processor->gainCrewExperience(3 + rollDie(3), 4) : 0;

    std::string bonusText;
    int principledPercent = 0;
    int principledCount = 0;
    std::string principledName;
    sg::SGArray* principled = gamedb::readShipCrewTraitsByAction(*db, kSpoilsRansomAction, shipId);
    for (unsigned i = 0; principled != nullptr && i < principled->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(principled->objectAtIndex(i));
        if (trait == nullptr || trait->getTraitId() != kSpoilsPrincipled) {
            continue;
        }
        principledPercent += 10;
        ++principledCount;
        if (KVEGameCharacterModel* holder = own->getCrewMember(trait->getGameCharacterId())) {
            // Overwritten by each holder found, so it ends as the last one. The text uses the name
            // just when a single crew member has the trait.
            principledName = holder->getDisplayName();
        }
    }
    int ransom = salvageValue(0.04);
    // Ten percent for each Principled trait, at most thirty: two holders give 20, four give 30.
    // The text still names the full count of holders beside the capped percentage.
    principledPercent = std::min(principledPercent, 30);
    if (principledPercent > 0) {
        bonusText += principledCount > 1
                         ? spoilsText("Our %d crew with the Principled Trait added +%d%% to the ransom. ",
                                      principledCount, principledPercent)
                         : spoilsText("%s's Principled Trait added +%d%% to the ransom. ", principledName.c_str(),
                                      principledPercent);
    }
    // The enemy's rank has to be there and must not be xeno. Otherwise the crew shows no morale
    // reaction to the ransom.
    if (enemyFactionRank != nullptr && !spoilsIsXeno(enemyFactionRank->getFactionId())) {
        bonusText += moraleReactions(8, -3, true);
    }

    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*db, turn, kSpoilsRansomAction, shipId);
    // An id of -1 stands for no talent found, a convention this code checks on many of the models
    // it reads. A talent of a result type other than 1 is left alone and is not marked as used.
    if (talent != nullptr && talent->getId() != -1 && talent->getResultType() == 1) {
        KVEGameCharacterModel* who = own->getCrewMember(talent->getGameCharacterId());
        const std::string name = who != nullptr ? who->getDisplayName() : std::string();
        // The skill adds to a base of 10, so a talent whose owner is not found aboard still gives
        // 10 percent.
        const int talentBonus = (who != nullptr ? who->getSkillForTalent(talent) : 0) + 10;
        ransom = spoilsWithPercent(talentBonus, ransom);
        const char* faction = factionShortName(enemyFactionId());
        std::string text;
        const int type = talent->getTalentType();
        // These two talent types negotiate without harm and may win some reputation back. Other
        // types take the cutthroat branch, which pays a further tenth but may cost one more point
        // of reputation.
        if (type == kSpoilsEscortTalent || type == kSpoilsPrincipledTalent) {
            // Quickness for the escort, Wisdom for the principled talk.
            const int attribute = who != nullptr ? who->getAttribute(type == kSpoilsEscortTalent ? 2 : 4) : 0;
            const char* opening = type == kSpoilsEscortTalent
                                      ? "A close and protective escort ensures the ship's safe return, "
                                      : "With righteous and principled negotiation, ";
            // The attribute acts as a percentage chance: the higher it is, the more rolls fall
            // below it. With no owner aboard it is 0.
            if (randomBelow(100) < attribute) {
                const int gain = rollDie(3);
                // Changed on the loaded rank only; the row is written further down together with
                // the ransom's loss, so gain and loss go out in one update.
                enemyFactionRank->setRep(enemyFactionRank->getRep() + gain);
                text = opening + spoilsText("%s's %s Talent has increased our ransom profit by %d%%. In addition, we "
                                            "gained %d Reputation with %s.",
                                            name.c_str(), talent->getTalentName().c_str(), talentBonus, gain, faction);
            } else {
                text = opening + spoilsText("%s's %s Talent has increased our ransom profit by %d%%.", name.c_str(),
                                            talent->getTalentName().c_str(), talentBonus);
            }
        } else {
            // Compounds with the talent's percentage already applied: 1000 with a bonus of 20
            // becomes 1200, then 1320.
            ransom = static_cast<int>(static_cast<float>(ransom) * 1.1f);
            const int extra = randomBelow(2);
            if (extra == 1) {
                // Has to happen before loseRep is called below, as that call, the running total
                // and the result text all read repLoss.
                repLoss += 1;
                text = spoilsText("With cutthroat negotiation, %s's %s Talent has increased our ransom profit by %d%%. "
                                  "However, we have lost an additional %d Reputation with %s.",
                                  name.c_str(), talent->getTalentName().c_str(), talentBonus + 10, extra, faction);
            } else {
                text = spoilsText("With cutthroat negotiation, %s's %s Talent has increased our ransom profit by %d%%.",
                                  name.c_str(), talent->getTalentName().c_str(), talentBonus + 10);
            }
        }
        postResultLine(resultLine(talent->getTalentName(), text, talent->getPngPath()));
        // Stores the current turn with the talent. The same turn number is what the talent readers
        // are given when they look for one.
        gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
    }

    // Holds what loseRep returns so that its line can be posted at the end, below the ransom's own
    // line. It stays null when the faction is exempt or has no rank, and then no such line
    // appears.
    KVECharacterRankModel* change = nullptr;
    if (enemyFactionRank != nullptr && !isStandingExempt(enemyFactionRank->getFactionId())) {
        change = enemyFactionRank->loseRep(repLoss);
    }
    // Losses are subtracted, so the total moves downward. The talent effect of result type 9 takes
    // its absolute value to see how much can be restored.
    setRepLostTotal(getRepLostTotal() - repLoss);
    // The shared bonus and the crew's percentage are added together first and applied once. With
    // no shared bonus and two Principled crew, 1320 becomes 1584.
    const int paid = spoilsWithPercent(bonusPercent + std::max(principledPercent, 0), ransom);
    getGameData()->addMoney(paid);
    setRansomPaid(paid);
    // Together with the result type below this marks the fight as settled. Result type 4 stands
    // for a ransom, 1 for a destroyed ship, 5 for restored reputation and 6 for a claimed prize;
    // the talent of result type 9 looks at this flag and at types 4 and 1.
    setSpoilsClaimed(true);
    pending()->setResTypeId(4);
    // The condition matches the one around loseRep, so an exempt faction's rank is not written
    // here.
    if (enemyFactionRank != nullptr && !isStandingExempt(enemyFactionRank->getFactionId())) {
        gamedb::updateCharacterRank(*db, enemyFactionRank);
    }
    db->updateGameData(getGameData());
    postResultLine(resultLine(
        "Ship Ransomed",
        spoilsText("%s was willing to pay %s in ransom to regain the ship and crew in working condition. We have lost %d "
                   "Reputation but gained %d Experience across the crew. %s",
                   factionName(enemyFactionId()), formatMoney(paid), repLoss, xp, bonusText.c_str()),
        "clist_result_tribute.png"));
    if (change != nullptr) {
        // The change object gets its faction id here, since addRankLossLine is given nothing else
        // that names the faction.
        change->setFactionId(enemyFactionRank->getFactionId());
        addRankLossLine(change);
    }
    buildOptionList();
}

// ---- Destroy -----------------------------------------------------------------------

void KVCombatResolutionVictory::destroyEnemy()
{
    CCGGameDb* db = getGameDb();
    KVTurnProcessor* processor = turns();
    const int enemyFaction = enemyFactionId();
    const int repLoss = 12 + rollDie(12);
    setReputationLost(true);
    KVECharacterRankModel* change = nullptr;
    if (enemyFactionRank != nullptr && !isStandingExempt(enemyFactionRank->getFactionId())) {
        change = enemyFactionRank->loseRep(repLoss);
        gamedb::updateCharacterRank(*db, enemyFactionRank);
    }
    // Faction 0 has no reputation to lose, so the shown figure and the running total use 0 in that
    // case, while the rank change above relies on the exemption test.
    const int shownLoss = enemyFaction == 0 ? 0 : repLoss;
    setRepLostTotal(getRepLostTotal() - shownLoss);
    std::string reactions;
    if (!spoilsIsXeno(enemyFaction)) {
        reactions = moraleReactions(-10, 10, false);
    }
    pending()->setResTypeId(1);
    if (processor != nullptr) {
        // crewXpGained is a field that adds up, so the figure in the texts below includes whatever
        // it held before this order.
        crewXpGained += processor->gainCrewExperience(6 + rollDie(6), 5);
    }
    std::string text;
    if (spoilsIsXeno(enemyFaction)) {
        if (processor != nullptr) {
            // A xeno kill earns this second award on top of the one above. It has to come before
            // the text is built, as the text prints the sum.
            crewXpGained += processor->gainCrewExperience(12 + rollDie(12), 15);
        }
        text = spoilsText("Our guns blaze with righteous fury, annihilating the xeno ship. Vengeance is ours and we "
                          "gained %d Experience across the crew. %s",
                          crewXpGained, reactions.c_str());
        driftCrewTrait(19, true);
    } else if (enemyFaction == 0) {
        // Destroying an independent ship costs crew morale instead of reputation; the returned
        // number is what the text reports as lost.
        const int moraleLost = processor != nullptr ? processor->lowerSpiritOfCrewMembers(10, 10) : 0;
        driftCrewTrait(76, false);
        text = spoilsText("We open fire on the helpless ship, destroying her and killing her crew. %d Morale lost but "
                          "gained %d Experience across the crew. %s",
                          moraleLost, crewXpGained, reactions.c_str());
    } else {
        text = spoilsText("We open fire on the helpless ship, destroying her and killing her crew. %d Reputation lost "
                          "but gained %d Experience across the crew. %s",
                          shownLoss, crewXpGained, reactions.c_str());
    }
    postResultLine(resultLine("Ship Destroyed", text, "clist_result_destroy.png"));

    // Independents have no faction to answer for them, so in about half the cases the Radev take
    // offence instead.
    if (enemyFaction == 0 && randomBelow(2) == 0) {
        KVECharacterRankModel* radev = getRegionMap()->getCharacterRank(kSpoilsRadev);
        const int loss = 3 + rollDie(3);
        // The id is compared as well as the pointer, so that a rank belonging to some other
        // faction is not lowered by mistake.
        if (radev != nullptr && radev->getFactionId() == kSpoilsRadev) {
            radev->loseRep(loss);
            gamedb::updateCharacterRank(*db, radev);
        }
        postResultLine(resultLine(
            "Radev Network",
            spoilsText("We destroyed an indie ship and while they have no faction to defend or support them, the Radev "
                       "are sure to hear of our act. %d Radev Reputation lost.",
                       loss),
            "clist_result_destroy.png"));
    }

    // Conflict type 5 is an alliance, as the line below words it. Every ally of the destroyed
    // ship's faction rolls its own loss.
    sg::SGArray* alliances = gamedb::readGameConflicts(*db, enemyFaction, 5);
    for (unsigned i = 0; alliances != nullptr && i < alliances->count(); ++i) {
        auto* conflict = dynamic_cast<KVEGameConflictModel*>(alliances->objectAtIndex(i));
        if (conflict == nullptr) {
            continue;
        }
        const int loss = 5 + rollDie(5);
        KVECharacterRankModel* ally = getRegionMap()->getCharacterRank(conflict->getOtherFaction(enemyFaction));
        // Checked before addRepLossLine because the text for that call already needs the ally's
        // faction id.
        if (ally == nullptr) {
            continue;
        }
        addRepLossLine(ally, loss,
                       spoilsText("Our actions echo through the %s and %s Alliance", factionShortName(enemyFaction),
                                  factionShortName(ally->getFactionId())));
    }

    // The enemy's AI type decides which kind of conflict the kill counts for: 2, 3 and 5 count for
    // type 2, and 1, 4, 7 and 8 for type 4. Any other value leaves warType at 0 and no rival
    // rewards us. AI type 3 counts for type 2 alone here, while addPrizeClaims accepts it for
    // three conflict types.
    const int ai = pending()->getAiType();
    int warType = 0;
    if (ai == 5 || ai == 2 || ai == 3) {
        warType = 2;
    } else if (ai == 4 || ai == 1 || ai == 7 || ai == 8) {
        warType = 4;
    }
    if (warType != 0) {
        sg::SGArray* wars = gamedb::readGameConflicts(*db, enemyFaction, warType);
        for (unsigned i = 0; wars != nullptr && i < wars->count(); ++i) {
            auto* conflict = dynamic_cast<KVEGameConflictModel*>(wars->objectAtIndex(i));
            if (conflict == nullptr) {
                continue;
            }
            // The roll is raised by the bombing talent's percentage: with a support bonus of 25, a
            // base of 8 becomes 10. Without that talent the bonus leaves the base as it is.
            const int gain = spoilsWithPercent(supportBonusPercent, 4 + rollDie(4));
            KVECharacterRankModel* other = getRegionMap()->getCharacterRank(conflict->getOtherFaction(enemyFaction));
            addRepGainLine(other, gain,
                           spoilsText("For supporting the faction in their ongoing %s", conflictName(warType)));
        }
    }

    // Three conditions guard the brood score: the ship is of faction 51, the fight belongs to no
    // mission step, and game state 23 exists with status 4.
    if (enemyFactionRank != nullptr && enemyFactionRank->getFactionId() == 51 && pending()->getMissionStepId() <= 0) {
        KVEGameStateModel* gate = db->readGameState(23);
        if (gate != nullptr && gate->getId() != -1 && gate->getStateStatus() == 4) {
            advanceBroodScore();
        }
    }
    if (change != nullptr) {
        change->setFactionId(enemyFactionRank->getFactionId());
        addRankLossLine(change);
    }
    buildOptionList();
}

// Moves the brood score on after a kill. The stored number in game state 9012 counts upward while
// the player is shown 100 minus it: a stored 27 reads as 73/100. At 25, 50, 75 and 99 the score is
// held until the game state for that threshold exists.
void KVCombatResolutionVictory::advanceBroodScore()
{
    CCGGameDb* db = getGameDb();
    auto exists = [db](int type) {
        KVEGameStateModel* state = db->readGameState(type);
        // Existence of the row is what counts; its status is not looked at. Reading a missing
        // state gives either null or an id of -1.
        return state != nullptr && state->getId() != -1;
    };
    const bool gate25 = exists(9050);
    const bool gate50 = exists(9051);
    const bool gate75 = exists(9052);
    const bool templarLost = exists(9082);
    const int r = rollDie(4);
    KVEGameStateModel* current = db->readGameState(9012);
    // A missing score counts as 0, so the first kill starts from the roll alone.
    const int old = current != nullptr && current->getId() != -1 ? current->getStateStatus() : 0;
    const bool gate99 = exists(9053);
    const char* stymied = "Our efforts to help against the duvori are stymied -- we must return to the command center "
                          "to receive new orders. The duvori brood score has been reduced by %d to %d/100.";
    std::string icon = "clist_result_warning.png";
    std::string text;
    int progress = 0;
    // Once state 9082 exists and the last threshold is still closed, the roll is ignored and the
    // score goes straight to 99, which the text shows as 1/100.
    if (templarLost && !gate99) {
        progress = 99;
        text = spoilsText("All eyes are now turned to the fate of the lost Templar ship, the Duridozo. The duvori brood "
                          "score is %d/100.",
                          1);
    } else {
        progress = old + r;
        // The thresholds are tested from low to high and the first closed one wins. From 23 with a
        // roll of 4 the sum is 27: with state 9050 missing it is held at 25, otherwise 27 stands.
        // A sum of 60 with state 9051 missing is pulled back to 50.
        if (progress >= 25 && !gate25) {
            progress = 25;
            text = spoilsText(stymied, r, 75);
        } else if (progress >= 50 && !gate50) {
            progress = 50;
            text = spoilsText(stymied, r, 50);
            // Deleting before inserting replaces the quest state, so holding at this threshold
            // again starts the quest state afresh and does not pile up rows. The threshold at 99
            // does the same with quest 9005.
            db->deleteQuestState(9004);
            db->insertQuestState(9004);
        } else if (progress >= 75 && !gate75) {
            progress = 75;
            text = spoilsText(stymied, r, 25);
        } else if (progress >= 99 && !gate99) {
            db->deleteQuestState(9005);
            db->insertQuestState(9005);
            progress = 99;
            text = spoilsText(stymied, r, 1);
        } else {
            text = spoilsText("Our efforts to help stem the tide of duvori are paying off. The duvori brood score has "
                              "been reduced by %d to %d/100.",
                              r, 100 - progress);
            icon = "clist_result_missionsuccess.png";
        }
    }
    postResultLine(resultLine("Gutting the Duvori Brood", text, icon));
    // The score is replaced by deleting and inserting. By now the old value has been read into a
    // local, which the check at the end of the method still needs.
    db->deleteGameState(9012);
    db->insertGameState(9012, progress);
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    entry->setGameTurn(getGameData()->getTurn());
    entry->setLogEntry(spoilsText("Our efforts to help stem the tide of duvori are paying off. The duvori brood score "
                                  "has been reduced by %d to %d/100.",
                                  r, 100 - progress));
    entry->setEntryTypeId(10);
    KVEMapQuadrantModel* quadrant = getRegionMap()->getCurrentQuadrant();
    entry->setRegionId(quadrant != nullptr ? quadrant->getRegionId() : 0);
    gamedb::insertCaptainsLog(*db, entry);
    // A new tenth of the score may push the brood's next rising back.
    if (progress / 10 != old / 10 && randomBelow(2) == 0) {
        applyPostCode(kSpoilsBroodEraEvent, 0);
    }
}

// ---- Salvage -----------------------------------------------------------------------

void KVCombatResolutionVictory::salvageWreck()
{
    KVMapShipSprite* own = playerShip();
    sg::SGArray* traits =
        gamedb::readShipCrewTraitsByAction(*getGameDb(), kSpoilsSalvageTraits, own->getShip()->getId());
    int vulturePercent = 0;
    int vultureCount = 0;
    std::string vultureName;
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait == nullptr || trait->getTraitId() != kSpoilsVulture) {
            continue;
        }
        vulturePercent += 10;
        ++vultureCount;
        if (KVEGameCharacterModel* holder = own->getCrewMember(trait->getGameCharacterId())) {
            vultureName = holder->getDisplayName();
        }
    }
    // Same rule as for the ransom's trait: ten percent for each holder up to thirty, while the
    // count passed on stays uncapped for the text.
    vulturePercent = std::min(vulturePercent, 30);
    if (enemyFactionRank != nullptr && spoilsIsXeno(enemyFactionRank->getFactionId())) {
        salvageXeno(vulturePercent, vultureCount, vultureName);
    } else {
        salvageOrdinary(vulturePercent, vultureCount, vultureName);
    }
}

// Salvages a ship of a non-xeno faction at the price of reputation. The main line shows the
// salvage before the bay bonus, which posts its own line; the money is booked once, with both
// parts in it.
void KVCombatResolutionVictory::salvageOrdinary(int vulturePercent, int vultureCount, const std::string& vultureName)
{
    CCGGameDb* db = getGameDb();
    const int enemyFaction = enemyFactionId();
    const int repLoss = 6 + rollDie(6);
    KVECharacterRankModel* change = nullptr;
    if (enemyFactionRank != nullptr && !isStandingExempt(enemyFactionRank->getFactionId())) {
        change = enemyFactionRank->loseRep(repLoss);
        gamedb::updateCharacterRank(*db, enemyFactionRank);
    }
    // An independent ship costs no reputation, so its text and the running total show 0.
    const int shownLoss = enemyFaction == 0 ? 0 : repLoss;
    setRepLostTotal(getRepLostTotal() - shownLoss);
    // This path leaves the fight's result type alone; the flag is what stops the talent of result
    // type 9 from restoring reputation after a salvage.
    setSpoilsClaimed(true);
    const int sum = salvageValue(0.085);
    const bool maxed = sum > kSpoilsOrdinaryCap;
    // The cap falls on the bare scrap and the percentages come on top. Scrap of 30000 is cut to
    // 26500; a Vulture bonus of 20 makes it 31800 and a support bonus of 25 then makes it 39750.
    // The text marks such a wreck as being at max value.
    const int capped = std::min(sum, kSpoilsOrdinaryCap);
    int value = spoilsWithPercent(supportBonusPercent,
                                  spoilsWithPercent(bonusPercent + std::max(vulturePercent, 0), capped));
    if (KVTurnProcessor* processor = turns()) {
        crewXpGained += processor->gainCrewExperience(6 + rollDie(6), 5);
    }
    const char* suffix = maxed ? " (max value)" : "";
    const std::string money = formatMoney(value);
    std::string text;
    // The Vulture wordings are tried before the independent one, so an independent ship salvaged
    // by Vulture crew shows the percentage and a loss of 0.
    if (vulturePercent > 0 && vultureCount > 1) {
        text = spoilsText("We earned %s in salvage%s and lost %d Reputation. The %d crew with the Vulture Trait added %d%% "
                          "in value.",
                          money.c_str(), suffix, shownLoss, vultureCount, vulturePercent);
    } else if (vulturePercent > 0) {
        text = spoilsText("We earned %s in salvage%s and lost %d Reputation. %s's Vulture Trait added %d%% in value.",
                          money.c_str(), suffix, shownLoss, vultureName.c_str(), vulturePercent);
    } else if (enemyFaction == 0) {
        text = spoilsText("We earned %s in salvage%s. As indies, these spacers have no one to grieve for them or avenge "
                          "their deaths. We have lost no Reputation.",
                          money.c_str(), suffix);
    } else {
        text = spoilsText("We earned %s in salvage%s and lost %d Reputation.", money.c_str(), suffix, shownLoss);
    }
    postResultLine(resultLine("Ship Salvaged", text, "clist_result_salvage.png"));
    // The bay is given the value before its own bonus. It is called after the main line is posted,
    // so its line comes second on the screen.
    value += salvageBay(value);
    bookMoney(value);
    if (change != nullptr) {
        change->setFactionId(enemyFactionRank->getFactionId());
        addRankLossLine(change);
    }
    // Comes after salvageBay, so the wear from that bay has already been written when the Junker
    // looks for damage.
    repairWithJunker();
    buildOptionList();
}

// Salvages a xeno ship. Unlike the ordinary path it takes no reputation from the enemy and instead
// raises our standing with the faction of the current quadrant. A hunter talent sets talentMult,
// which then scales reputation, legacy gain, credits and experience, so the talent has to be
// settled before everything else.
void KVCombatResolutionVictory::salvageXeno(int vulturePercent, int vultureCount, const std::string& vultureName)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    KVRegionMap* map = getRegionMap();
    const int turn = getGameData()->getTurn();
    // Stays at 1 unless a talent of result type 1 is found, so the formulas below need no separate
    // case for having no talent.
    float talentMult = 1.0f;
    KVETalentModel* talent =
        gamedb::readShipTalentRandomByAction(*db, turn, kSpoilsXenoSalvageAction, own->getShip()->getId());
    if (talent != nullptr && talent->getId() != -1) {
        KVEGameCharacterModel* who = own->getCrewMember(talent->getGameCharacterId());
        const int skill = who != nullptr ? who->getSkillForTalent(talent) : 0;
        if (talent->getResultType() == 1) {
            const int hunterBonus = skill + 30;
            // With a skill of 20 the bonus is 50 and the multiplier 1.5.
            talentMult = 1.0f + static_cast<float>(hunterBonus) / 100.0f;
            postResultLine(resultLine(
                talent->getTalentName(),
                spoilsText("As a known and famed xeno hunter, our Experience, Reputation and credit bonus for "
                           "destroying this xeno ship has been increased by %d%%.",
                           hunterBonus),
                talent->getPngPath()));
            gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
        } else if (talent->getResultType() == 22) {
            // The roll is made just for a skill above zero, and the result is held to 10 at most.
            // This kind of talent yields intel and leaves the multiplier at 1.
            const int intel = std::min(skill > 0 ? rollDie(skill) : 0, 10);
            KVEGameRecordModel* record = KVEGameRecordModel::create();
            record->setTurnCreated(turn);
            record->setRecordCount(intel);
            record->setFactionId(50);
            record->setId(gamedb::insertGameRecord(*db, record));
            postResultLine(resultLine(
                "Scientific Intel Recorded",
                spoilsText("%s's %s Talent has captured %d Scientific Intel from the enemy's dissected corpses.",
                           who != nullptr ? who->getDisplayName().c_str() : "", talent->getTalentName().c_str(), intel),
                talent->getPngPath()));
        }
    }
    KVERumorQuadrantModel* rumor = map->getQuadrantRumor();
    // An id of -1 means there is no rumour. Rumour types 3, 8 and 9 count as an infestation, which
    // adds reputation, credits, a second experience award and a second trait drift below.
    const bool infested = rumor != nullptr && rumor->getId() != -1 &&
                          (rumor->getRumorType() == 3 || rumor->getRumorType() == 8 || rumor->getRumorType() == 9);
    const std::string infestText = infested ? "Due to the xeno infestation in this quadrant, we have gained extra "
                                              "Reputation and salvage credits for eradicating this threat."
                                            : "";
    driftCrewTrait(19, true);
    // Truncated once, after all factors. With no support bonus, a roll total of 15 and a
    // multiplier of 1.5, the gain is 22. The infestation's extra points are added afterwards and
    // so are not multiplied.
    int repGain = static_cast<int>((1.0f + static_cast<float>(supportBonusPercent) / 100.0f) *
                                   static_cast<float>(12 + rollDie(12)) * talentMult);
    if (infested) {
        repGain += 3 + rollDie(3);
        driftCrewTrait(19, true);
    }
    KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant();
    // The reward goes to the quadrant's owner. Without a current quadrant, faction 0 is asked for.
    KVECharacterRankModel* local = map->getCharacterRank(quadrant != nullptr ? quadrant->getFactionId() : 0);
    local->setRep(local->getRep() + repGain);
    gamedb::updateCharacterRank(*db, local);

    KVEGameCharacterModel* captain = own->getCaptain();
    if (captain != nullptr && captain->hasTrait(kSpoilsDreadLegacy)) {
        const int legacyGain = static_cast<int>(static_cast<float>(3 + rollDie(3)) * talentMult);
        // One flag per faction id of the map: each is rewarded once,
        // whatever its id.
        std::set<int> rewarded;
        std::string list;
        sg::SGArray* planets = gamedb::readMapPlanetsByRegion(*db, quadrant != nullptr ? quadrant->getRegionId() : 0);
        for (unsigned i = 0; planets != nullptr && i < planets->count(); ++i) {
            auto* planet = dynamic_cast<KVEMapPlanetModel*>(planets->objectAtIndex(i));
            // Planets of faction 0 are passed over before the set is touched, and insert reports
            // false for a faction already seen. Planets of factions 4, 4, 0 and 7 therefore give
            // two gains, one for 4 and one for 7.
            if (planet == nullptr || planet->getFactionId() == 0 || !rewarded.insert(planet->getFactionId()).second) {
                continue;
            }
            KVECharacterRankModel* rank = map->getCharacterRank(planet->getFactionId());
            rank->setRep(rank->getRep() + legacyGain);
            gamedb::updateCharacterRank(*db, rank);
            list += spoilsText("%s, ", factionShortName(planet->getFactionId()));
        }
        // Cuts the trailing comma and space. The size test is needed because no faction may have
        // been rewarded, and subtracting 2 from an empty size would wrap to a huge length.
        if (list.size() > 1) {
            list.resize(list.size() - 2);
        }
        const int captainXp = static_cast<int>(getGameData()->getXpScale() * static_cast<double>(12 + rollDie(12)));
        if (KVTurnProcessor* processor = turns()) {
            processor->giveCrewMemberExperience(captain->getGameCharacterId(), captainXp);
        }
        // The captain's experience above does not depend on the planets, but the line names the
        // factions, so it is posted just when the list has entries.
        if (!rewarded.empty()) {
            postResultLine(resultLine(
                "Dread Legacy",
                spoilsText("Our Velmorran's Charter is soaked in xeno blood and fear and fame go before %s. We have "
                           "gained %d Rep with %s and the Captain has gained %d additional personal XP.",
                           captain->getDisplayName().c_str(), legacyGain, list.c_str(), captainXp),
                "clist_result_repgain.png"));
        }
    }
    setSpoilsClaimed(true);
    // The raw value is not capped here as it is for an ordinary wreck. The shared and Vulture
    // percentages are applied first, then the support bonus, then a quarter more for an
    // infestation.
    int v = spoilsWithPercent(bonusPercent + std::max(vulturePercent, 0), salvageValue(0.1));
    v = spoilsWithPercent(supportBonusPercent, v);
    if (infested) {
        v = static_cast<int>(static_cast<float>(v) * 1.25f);
    }
    // The talent's multiplier is applied after the cap and can lift the result above it: a value
    // of 120000 is cut to 99750, and a multiplier of 1.5 then gives 149625.
    v = std::min(v, kSpoilsXenoCap);
    int value = static_cast<int>(static_cast<float>(v) * talentMult);
    if (KVTurnProcessor* processor = turns()) {
        // The multiplier scales both arguments, so a hunter talent raises the second one as well:
        // at 1.5 it is 15 instead of 10.
        crewXpGained += processor->gainCrewExperience(static_cast<int>(static_cast<float>(12 + rollDie(12)) * talentMult),
                                                      static_cast<int>(talentMult * 10.0f));
        if (infested) {
            crewXpGained += processor->gainCrewExperience(
                static_cast<int>(static_cast<float>(12 + rollDie(12)) * talentMult), static_cast<int>(talentMult * 5.0f));
        }
    }
    const std::string money = formatMoney(value);
    const char* localName = factionName(local->getFactionId());
    std::string text;
    if (vulturePercent > 0 && vultureCount > 1) {
        text = spoilsText("We earned %s in salvage and gained %d Reputation with %s. %d Vulture crew added +%d%% in "
                          "value. %s",
                          money.c_str(), repGain, localName, vultureCount, vulturePercent, infestText.c_str());
    } else if (vulturePercent > 0) {
        text = spoilsText("We earned %s in salvage and gained %d Reputation with %s. %s's Vulture Trait added +%d%% in "
                          "value. %s",
                          money.c_str(), repGain, localName, vultureName.c_str(), vulturePercent, infestText.c_str());
    } else {
        text = spoilsText("We earned %s in salvage and gained %d Reputation with %s. %s", money.c_str(), repGain,
                          localName, infestText.c_str());
    }
    postResultLine(resultLine("Ship Salvaged", text, "clist_result_salvage.png"));
    // As in the ordinary path, the text above holds the value without the bay bonus, while the
    // booked money includes it.
    value += salvageBay(value);
    bookMoney(value);
    repairWithJunker();
    buildOptionList();
}

// Finds a salvage bay on our own ship, wears it down and returns the extra credits, or 0 when
// there is none. It books nothing itself: the caller has to add the result to the value it books.
int KVCombatResolutionVictory::salvageBay(int value)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    KVEShipComponentModel* bay =
        gamedb::readShipComponentForExplorer(*db, own->getShip()->getId(), kSpoilsBayDamageLimit, kSpoilsSalvageBay);
    if (bay == nullptr || bay->getId() == -1) {
        return 0;
    }
    // Indexed by the component's rating, with an unused first slot so that ratings 1 to 5 fit
    // directly. A rating outside that range gives no share. A rating of 2 on a value of 10000
    // returns 2500.
    static const double kShares[] = {0.0, 0.15, 0.25, 0.35, 0.49, 0.54};
    const int rating = bay->getSkExplorer();
    const double share = rating >= 1 && rating <= 5 ? kShares[rating] : 0.0;
    const int bayBonus = static_cast<int>(static_cast<float>(value) * static_cast<float>(share));
    // Truncation turns the base of 12.5 into 12 plus the roll: a roll of 7 gives 19.5 and so 19
    // damage.
    const int wear = static_cast<int>(12.5f + static_cast<float>(rollDie(12)));
    KVTurnProcessor* processor = turns();
    // The processor's compartment is preferred so that the wear shows on the object it works with;
    // the database is read when there is no processor or it does not know the component.
    KVEShipDeckCompartmentModel* compartment = processor != nullptr ? processor->findCompartment(bay->getId()) : nullptr;
    if (compartment == nullptr) {
        compartment = gamedb::readShipDeckCompartment(*db, bay->getId());
    }
    if (compartment != nullptr && compartment->getId() > 0) {
        // Damage ends at 100, the point where salvageValue too treats a compartment as worthless.
        // The new damage is written straight from the object, so the object has to be changed
        // first.
        compartment->setComponentDamage(std::min(100, compartment->getComponentDamage() + wear));
        gamedb::updateShipDeckCompartmentDamage(*db, compartment->getId(), compartment->getComponentDamage());
    }
    postResultLine(resultLine(
        "Salvage Bay Activated",
        spoilsText("We earned %s in bonus salvage from our salvage ship components. The activated component took %d%% "
                   "damage and may need repairs.",
                   formatMoney(bayBonus), wear),
        "clist_result_salvage.png"));
    return bayBonus;
}

// With a Junker captain, repairs the first two damaged compartments in list order, each with the
// captain's repair skill. Other captains leave without a line, while a Junker with nothing to
// repair gets a line saying so.
void KVCombatResolutionVictory::repairWithJunker()
{
    KVMapShipSprite* own = playerShip();
    KVEGameCharacterModel* captain = own->getCaptain();
    if (captain == nullptr || !captain->hasTrait(kSpoilsJunker)) {
        return;
    }
    const int power = captain->getSkillByKey("SKILLS_REPAIR");
    int repairedTotal = 0;
    int repairedCount = 0;
    std::string list;
    sg::SGArray* compartments = own->getCompartments();
    for (unsigned i = 0; compartments != nullptr && i < compartments->count() && repairedCount < 2; ++i) {
        auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        if (compartment == nullptr) {
            break;
        }
        // Damage of 0 or 1 is not worth one of the two repairs, so such a compartment is passed
        // over and not counted.
        if (compartment->getComponentDamage() <= 1) {
            continue;
        }
        // repairDamage changes the compartment, and its return value is what the text and the
        // total report. The row is then written from the damage left on the object.
        const int repaired = compartment->repairDamage(power);
        gamedb::updateShipDeckCompartmentDamage(*getGameDb(), compartment->getId(), compartment->getComponentDamage());
        repairedTotal += repaired;
        ++repairedCount;
        list += spoilsText("%s by %d%%, ", compartment->getComponentName().c_str(), repaired);
    }
    if (repairedCount == 0) {
        postResultLine(resultLine(
            "Junker Trait",
            spoilsText("There are no damaged components for %s's Junker Trait to repair.",
                       captain->getDisplayName().c_str()),
            "clist_result_salvage.png"));
        return;
    }
    if (list.size() > 1) {
        list.resize(list.size() - 2);
    }
    postResultLine(resultLine("Junker Trait Repairs",
                                      spoilsText("%s's Junker Trait repaired %d%% of damage with the scrap (%s).",
                                                 captain->getDisplayName().c_str(), repairedTotal, list.c_str()),
                                      "clist_result_salvage.png"));
}

// ---- Victory talents ---------------------------------------------------------------

void KVCombatResolutionVictory::prepareClaimTalent(KVECharacterRankModel* courtRank, KVETalentModel* talent,
                                                   int shipCost, KVEGameConflictModel* conflict)
{
    PrizeClaim claim;
    claim.conflictId = conflict != nullptr ? conflict->getId() : 0;
    // Stays -1 for a talent type without a rule, and the claim then keeps its default fee, risk
    // and court faction; just the conflict id is set.
    int fee = -1;
    int risk = 0;
    switch (talent->getTalentType()) {
    case 359: fee = shipCost * 4 / 10; risk = 75; break;
    // Integer division comes first, so the fee can fall a little short of the exact fraction: for
    // a ship costing 100000, type 360 asks 66666, type 361 asks 75000 and type 359 asks 40000. The
    // lower fees go with the higher reputation risks.
    case 360: fee = shipCost / 3 * 2; risk = 40; break;
    case 361: fee = shipCost / 4 * 3; risk = 30; break;
    case 497:
    case 510: fee = shipCost / 2; risk = 60; break;
    default: break;
    }
    if (fee >= 0) {
        claim.fee = fee;
        claim.repRisk = risk;
        claim.courtFactionId = courtRank != nullptr ? courtRank->getFactionId() : 0;
    }
    claims[talent] = claim;
}

KVCombatResolutionVictory::PrizeClaim KVCombatResolutionVictory::claimOf(KVETalentModel* talent)
{
    // A lookup with find does not add an entry, so asking about a talent that has no claim returns
    // a default one and leaves the map unchanged.
    auto found = claims.find(talent);
    return found != claims.end() ? found->second : PrizeClaim{};
}

// Adds talent rows for claiming the beaten ship in court. A conflict of the enemy's faction
// qualifies by its type, the enemy's AI type and our standing with the other side; every talent
// ready for action 97 then becomes a row with its price in the wording.
void KVCombatResolutionVictory::addPrizeClaims()
{
    CCGGameDb* db = getGameDb();
    const int enemyFaction = enemyFactionId();
    const int ai = pending()->getAiType();
    KVEGameShipModel* enemy = enemyShip != nullptr ? enemyShip->getShip() : nullptr;
    KVEShipTypeModel* type = enemyShip != nullptr ? enemyShip->getShipType() : nullptr;
    const int shipCost = type != nullptr ? type->getShipCost() : 0;
    const std::string typeName = type != nullptr ? type->getShipTypeName() : std::string();
    // Without an enemy ship there is nothing to claim. claimPrize relies on this, as it uses the
    // enemy ship without asking again.
    if (enemy == nullptr) {
        return;
    }
    sg::SGArray* conflicts = gamedb::readGameConflictsByFaction(*db, enemyFaction);
    for (unsigned i = 0; conflicts != nullptr && i < conflicts->count(); ++i) {
        auto* conflict = dynamic_cast<KVEGameConflictModel*>(conflicts->objectAtIndex(i));
        if (conflict == nullptr) {
            continue;
        }
        // The side of the conflict that is not the enemy. It becomes the court faction of the
        // claim, and 0 means the enemy was found on neither side.
        const int other = conflict->getFactionId() == enemyFaction    ? conflict->getFactionId2()
                          : conflict->getFactionId2() == enemyFaction ? conflict->getFactionId()
                                                                      : 0;
        KVECharacterRankModel* rank = getRegionMap()->getCharacterRank(other);
        bool qualifies = false;
        switch (conflict->getConflictType()) {
        case 4: qualifies = (ai == 1 || ai == 3 || ai == 4 || ai == 8) && rank->getRank() >= 5; break;
        // Conflicts of type 3 ask for an edict of at least 1, whereas types 4 and 2 ask for a rank
        // of at least 5.
        case 3: qualifies = (ai == 3 || ai == 7 || ai == 8) && rank->getEdict() >= 1; break;
        case 2: qualifies = (ai == 2 || ai == 3 || ai == 5) && rank->getRank() >= 5; break;
        default: break;
        }
        if (!qualifies) {
            continue;
        }
        // Read inside the conflict loop, so a talent can appear once for each qualifying conflict:
        // two conflicts and one ready talent add two rows.
        sg::SGArray* ready =
            gamedb::readShipTalentsByAction(*db, getGameData()->getTurn(), 97, playerShip()->getShip()->getId());
        for (unsigned k = 0; ready != nullptr && k < ready->count(); ++k) {
            auto* talent = dynamic_cast<KVETalentModel*>(ready->objectAtIndex(k));
            if (talent == nullptr) {
                continue;
            }
            prepareClaimTalent(rank, talent, shipCost, conflict);
            // The claim has to be prepared before this lookup, since the row's wording takes its
            // fee and risk from it.
            const PrizeClaim claim = claimOf(talent);
            talent->setTalentName2(spoilsText("Claim the %s as a Prize Ship during the %s between %s and %s, paying %s "
                                              "in Court Fees and risking %d Reputation.",
                                              typeName.c_str(), conflictName(conflict->getConflictType()),
                                              factionShortName(enemyFaction), factionShortName(other),
                                              formatMoney(claim.fee), claim.repRisk));
            talents->addObject(talent);
        }
    }
}

void KVCombatResolutionVictory::talentLine(KVETalentModel* talent, const std::string& title, const std::string& text)
{
    postResultLine(resultLine(title, text, talent->getPngPath()));
}

// Runs a chosen talent under one savepoint. applyTalent reports whether the talent was used up and
// may name an order to follow. That order runs inside the same savepoint, so if it fails the
// talent's effect and its used mark are undone with it.
void KVCombatResolutionVictory::useTalent(int, KVETalentModel* talent)
{
    if (talent == nullptr) {
        return;
    }
    // The rebuild below replaces the talent rows; the chosen one is held
    // until its effect is done.
    const sg::SGHeld heldTalent(talent);
    CCGGameDb* db = getGameDb();
    try {
        KVESavepoint savepoint(*db->getDb(), "victory_talent");
        int after = 0;
        // A false result means the talent did not take effect: it is not marked as used, no order
        // follows, and the player can try again.
        if (applyTalent(talent, after)) {
            gamedb::updateGameTalentUsedTurn(*db, getGameData()->getTurn(), talent->getGameTalentId());
            if (after == kDestroy) {
                destroyEnemy();
            } else if (after == kSalvage) {
                salvageWreck();
            }
        }
        recordOutcome();
        savepoint.release();
    } catch (const std::exception& error) {
        sg::SGLog("Victory: talent %d failed: %s", talent->getTalentType(), error.what());
        tellRefusal("The talent could not be used.", error);
    }
    // Stands outside the try block, so the rows are rebuilt after a failure or a refusal as well.
    buildOptionList();
}

// Carries out the effect chosen by the talent's result type. True means the talent is spent, even
// where nothing was gained; false leaves it available. Setting after asks useTalent to destroy or
// salvage once this method has returned, so any bonus for that order has to be in place by then.
bool KVCombatResolutionVictory::applyTalent(KVETalentModel* talent, int& after)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    KVEGameShipModel* ours = own->getShip();
    KVTurnProcessor* processor = turns();
    KVEGameCharacterModel* user = own->getCrewMember(talent->getGameCharacterId());
    const std::string userName = user != nullptr ? user->getDisplayName() : std::string();
    const char* name = userName.c_str();
    const std::string talentName = talent->getTalentName();
    const int skill = user != nullptr ? user->getSkillForTalent(talent) : 0;
    // The common strength of these talents, as a percentage or as points depending on the case.
    // Without an owner aboard it is 10.
    const int amount = skill + 10;
    switch (talent->getResultType()) {
    case 1: {
        // At least 200 points: skills up to 10 give 200, a skill of 12 gives 240. The hull itself
        // stops at its maximum.
        const int points = 10 * std::max(2 * skill, 20);
        ours->setHull(std::min(ours->getHullMax(), ours->getHull() + points));
        // Written at once: the repair must survive a reload before the
        // ship's next write.
        gamedb::updateGameShipCombat(*db, ours);
        postResultLine(
            resultLine("Hull Repaired", spoilsText("Repaired %d units of Hull damage.", points), talent->getPngPath()));
        return true;
    }
    case 8: {
        // Two searches are allowed, counted in a field so that the limit holds across uses; a
        // third is refused and the talent is kept.
        if (smugglerSearchCount >= 2) {
            talentLine(talent, "Search Already Performed",
                       "The Smuggler's ship has already been searched twice -- nothing more will be found.");
            return false;
        }
        const int enemyId = pending()->getCombatShipId();
        KVEShipComponentModel* summary = enemyShip != nullptr ? enemyShip->getShipSummary() : nullptr;
        const int freeSpace =
            (summary != nullptr ? summary->getHoldsCargo() : 0) - gamedb::sumShipCargoCount(*db, enemyId);
        ++smugglerSearchCount;
        KVEShipCargoModel* cargo = KVEShipCargoModel::create();
        cargo->setCargoCost(0);
        // The find is rolled from the enemy's free hold space with a floor of 10, so a full hold
        // still hides something. Holds of 60 with 45 loaded give a basis of 15, and a full ship
        // gives 10.
        cargo->setCargoCount(rollHalfToFull(std::max(freeSpace, 10)));
        cargo->setGameShipId(enemyId);
        // While the quadrant's rumour is of an artifact find, the smuggler
        // carries Rideze artifacts; otherwise one of the ordinary goods.
        KVERumorQuadrantModel* rumor = getRegionMap()->getQuadrantRumor();
        if (rumor != nullptr && rumor->getId() != -1 && rumor->getRumorType() == kSpoilsArtifactFind) {
            cargo->setCargoFactionId(kSpoilsRideze);
            cargo->setCargoTypeId(kSpoilsRidezeArtifacts);
        } else {
            cargo->setCargoFactionId(enemyFactionId());
            cargo->setCargoTypeId(21 + randomBelow(20));
        }
        gamedb::addShipCargo(*db, cargo);
        talentLine(talent, "Hidden Cargo Discovered",
                   spoilsText("Discovered %d units of %s.", cargo->getCargoCount(), resourceName(cargo->getCargoTypeId())));
        // The goods are put in the enemy's hold, not ours. Raising the allowance by the same count
        // leaves room for them beside the loot already permitted.
        setLootAllowance(lootAllowance() + cargo->getCargoCount());
        return true;
    }
    case 9: {
        const int resType = pending()->getResTypeId();
        // Nothing is restored once spoils were claimed or the ship was ransomed or destroyed. The
        // talent is still spent and no line is posted.
        if (spoilsClaimed || resType == 4 || resType == 1) {
            return true;
        }
        // No more comes back than was lost: a skill of 12 against a loss of 7 restores 7. The
        // running total can be negative, hence the absolute value.
        const int gain = std::min(skill, std::abs(repLostTotal));
        if (enemyFactionRank != nullptr) {
            enemyFactionRank->setRep(enemyFactionRank->getRep() + gain);
            gamedb::updateCharacterRank(*db, enemyFactionRank);
        }
        talentLine(talent, "Reputation Bonus",
                   spoilsText("Our honorable approach to victory has restored %d Reputation with %s.", gain,
                              factionName(enemyFactionRank != nullptr ? enemyFactionRank->getFactionId() : 0)));
        pending()->setResTypeId(5);
        return true;
    }
    case 15:
        // The support percentage is replaced while the shared bonus is added to. Both must be set
        // before the destruction that follows, which reads the support percentage for its
        // reputation gains.
        supportBonusPercent = amount;
        bonusPercent += amount;
        shipBombed = true;
        talentLine(talent, talentName,
                   spoilsText("Wheeling over the disabled capital ship, %s's %s Talent bombs the ship into oblivion and "
                              "adds a %d%% bonus to credits and Rep gains from both Destroy and Salvage.",
                              name, talentName.c_str(), amount));
        after = kDestroy;
        return true;
    case 16: {
        if (talent->getActionType() != 116) {
            return true;
        }
        KVEShipComponentModel* summary = own->getShipSummary();
        const int freeSpace = (summary != nullptr ? summary->getHoldsCargo() : 0) - own->getCargoTotal();
        // A full hold refuses the talent before anything is created, so no salvage follows either.
        if (freeSpace <= 0) {
            talentLine(talent, "No Cargo Space Available",
                       spoilsText("Our cargo hold is packed to the brim. %s's %s Talent did not activate.", name,
                                  talentName.c_str()));
            return false;
        }
        const bool rideze = pending()->getAiType() == 50;
        KVEShipCargoModel* cargo = KVEShipCargoModel::create();
        cargo->setCargoCost(0);
        // The roll is cut to the space left, so the artifacts cannot overfill the hold.
        cargo->setCargoCount(std::min(rollHalfToFull(skill), freeSpace));
        cargo->setGameShipId(ours->getId());
        cargo->setCargoFactionId(rideze ? 50 : 51);
        cargo->setCargoTypeId(rideze ? 51 : 61);
        gamedb::addShipCargo(*db, cargo);
        // Keeps the loaded ship's cargo tally in step with the row just added. The salvage that
        // follows is asked for through after.
        own->addToTally(cargo->getCargoCount());
        talentLine(talent, "Xeno Artifacts Recovered",
                   spoilsText("We combed the wreck and recovered %d units of %s.", cargo->getCargoCount(),
                              resourceName(cargo->getCargoTypeId())));
        after = kSalvage;
        return true;
    }
    case 18: {
        int count = 10;
        // Action 105 reaches the whole crew, other actions at most ten members.
        if (talent->getActionType() == 105 && own->getCrew() != nullptr) {
            count = static_cast<int>(own->getCrew()->count());
        }
        const int n = processor != nullptr ? processor->raiseSpiritOfCrewMembers(amount, count, true) : 0;
        if (n > 0) {
            talentLine(talent, talentName,
                       spoilsText("Invigorated, %d crew members recovered %d Morale each.", n, amount));
            return true;
        }
        talentLine(talent, "No Low Morale",
                   spoilsText("There were no low Morale crew members, so %s's %s Talent did not activate.", name,
                              talentName.c_str()));
        return false;
    }
    case 19: {
        KVEShipComponentModel* summary = own->getShipSummary();
        // Three patients for each point of medical rating, but no fewer than three: a rating of 4
        // allows 12, a rating of 0 still allows 3.
        const int count = std::max(3 * (summary != nullptr ? summary->getMedicalRating() : 0), 3);
        const int n = processor != nullptr ? processor->healCrewMembers(count, amount, true) : 0;
        if (n > 0) {
            talentLine(talent, "Healed Wounds",
                       spoilsText("%s's %s Talent treated %d crew members in the medical ward and each recovered %d HP.",
                                  name, talentName.c_str(), n, amount));
            return true;
        }
        talentLine(talent, "No Wounds Needed Treating",
                   spoilsText("There were no injured crew members to treat, so %s's %s Talent did not activate.", name,
                              talentName.c_str()));
        return false;
    }
    case 20: {
        if (talent->getActionType() == 67) {
            // One percent of the full hull for each skill point, plus one: a hull of 2000 and a
            // skill of 9 give 200. The next line cuts this to the damage present.
            const int repair = static_cast<int>(static_cast<float>(ours->getHullMax()) *
                                                static_cast<float>(skill + 1) / 100.0f);
            const int applied = std::max(0, std::min(repair, ours->getHullMax() - ours->getHull()));
            ours->setHull(ours->getHull() + applied);
            gamedb::updateGameShipCombat(*db, ours);
            // Raised before the salvage that follows, where salvageWreck's two paths add it to the
            // Vulture percentage.
            bonusPercent += amount;
            talentLine(talent, talentName,
                       applied == 1
                           ? spoilsText("%s's %s repaired 1 Hull Points and increased our salvage profit by %d%%.", name,
                                        talentName.c_str(), amount)
                           : spoilsText("%s's %s repaired %d Hull Points and increased our salvage profit by %d%%.",
                                        name, talentName.c_str(), applied, amount));
            after = kSalvage;
            return true;
        }
        // Talent type 178 repairs a single component; other types repair at least four if that
        // many are damaged. Components are taken in list order, not by how badly they are hurt.
        const int limit = talent->getTalentType() == 178 ? 1 : 4 + randomBelow(3);
        int repaired = 0;
        int total = 0;
        std::string list;
        sg::SGArray* compartments = own->getCompartments();
        for (unsigned i = 0; compartments != nullptr && i < compartments->count() && repaired < limit; ++i) {
            auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
            if (compartment == nullptr || compartment->getComponentDamage() <= 0) {
                continue;
            }
            const int r = compartment->repairDamage(amount);
            gamedb::updateShipDeckCompartmentDamage(*db, compartment->getId(), compartment->getComponentDamage());
            total += r;
            ++repaired;
            list += spoilsText("%s by %d%%, ", compartment->getComponentName().c_str(), r);
        }
        if (repaired == 0) {
            talentLine(talent, "No Component Repairs Needed",
                       spoilsText("No components were damaged. %s's %s Talent did not activate.", name,
                                  talentName.c_str()));
            return false;
        }
        // At least one entry is in the list here, since an empty run has already returned. The
        // trailing comma and space can therefore be cut without a size test.
        list.resize(list.size() - 2);
        talentLine(talent, "Components Repaired",
                   spoilsText("%s's %s repaired %d%% of damage (%s).", name, talentName.c_str(), total, list.c_str()));
        return true;
    }
    case 21: {
        int repaired = 0;
        int total = 0;
        std::string list;
        sg::SGArray* compartments = own->getCompartments();
        for (unsigned i = 0; compartments != nullptr && i < compartments->count() && repaired < 3; ++i) {
            auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
            // This talent works on compartments of component type 4, and on three of them at most;
            // the text calls them weapon components.
            if (compartment == nullptr || compartment->getComponentType() != 4 ||
                compartment->getComponentDamage() <= 0) {
                continue;
            }
            const int r = compartment->repairDamage(amount);
            gamedb::updateShipDeckCompartmentDamage(*db, compartment->getId(), compartment->getComponentDamage());
            total += amount;
            ++repaired;
            list += spoilsText("%s by %d%%, ", compartment->getComponentName().c_str(), r);
        }
        if (repaired == 0) {
            talentLine(talent, "No Weapon Repairs Needed",
                       spoilsText("There were no damaged weapon components to repair, so %s's %s Talent did not "
                                  "activate.",
                                  name, talentName.c_str()));
            return false;
        }
        list.resize(list.size() - 2);
        talentLine(talent, "Weapon Components Repaired",
                   spoilsText("%s's %s Talent repaired %d%% of damage across %d weaponry components (%s).", name,
                              talentName.c_str(), total, repaired, list.c_str()));
        return true;
    }
    case 22: {
        if (intelTaken) {
            talentLine(talent, "No Further Intel",
                       spoilsText("They have already told us everything they know. %s's %s Talent did not activate.",
                                  name, talentName.c_str()));
            return false;
        }
        const int enemyFaction = enemyFactionId();
        // The roll is held between 4 and 12 before conflicts of type 3 are counted. One such
        // conflict adds 2 and several double it: a roll of 3 becomes 4, which makes 6 with one
        // conflict and 8 with two or more.
        int records = std::clamp(skill > 0 ? rollDie(skill) : 0, 4, 12);
        sg::SGArray* spyWars = gamedb::readGameConflicts(*db, enemyFaction, 3);
        const unsigned wars = spyWars != nullptr ? spyWars->count() : 0;
        if (wars == 1) {
            records += 2;
        } else if (wars > 1) {
            records *= 2;
        }
        setReputationLost(true);
        KVEGameRecordModel* record = KVEGameRecordModel::create();
        record->setTurnCreated(getGameData()->getTurn());
        record->setRecordCount(records);
        int recordFaction = enemyFaction;
        // Records about an independent ship are credited to a random faction, and it is that
        // faction's conflict that is looked up next.
        if (recordFaction == 0) {
            KVEMapFactionModel* any = gamedb::readMapFactionRandomAny(*db);
            recordFaction = any != nullptr ? any->getId() : 0;
        }
        record->setFactionId(recordFaction);
        KVEGameConflictModel* war = gamedb::readGameConflictRandomByFaction(*db, recordFaction);
        std::string text;
        if (war == nullptr || war->getId() == -1) {
            record->setConflictId(0);
            text = spoilsText("%s's %s Talent has forced %d Intel Records from the enemy crew.", name,
                              talentName.c_str(), records);
        } else {
            record->setConflictId(war->getId());
            text = spoilsText("%s's %s Talent has forced %d Intel Records from the enemy crew that include %s secrets "
                              "about the ongoing %s with %s.",
                              name, talentName.c_str(), records, factionName(recordFaction),
                              conflictName(war->getConflictType()), factionName(war->getOtherFaction(recordFaction)));
        }
        KVEMapPlanetModel* planet = gamedb::readMapPlanetRandom(*db);
        record->setPlanetId(planet != nullptr ? planet->getId() : 0);
        record->setId(gamedb::insertGameRecord(*db, record));
        talentLine(talent, "Intel Records Gathered", text);
        // The interrogation costs reputation at half the record count, rounded down: 9 records
        // cost 4. The flag after it refuses any later attempt.
        loseReputation(records / 2);
        intelTaken = true;
        return true;
    }
    case 28: return claimPrize(talent);
    case 31: {
        int limit = 2 + randomBelow(2);
        int repaired = 0;
        std::string list;
        sg::SGArray* crafts = gamedb::readGameSmallCrafts(*db, ours->getId());
        for (unsigned i = 0; crafts != nullptr && i < crafts->count() && limit > 0; ++i) {
            auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
            if (craft == nullptr || craft->getCraftDamage() <= 0) {
                continue;
            }
            // A share of the craft's full hull, limited to the damage it has: a hull of 200 at
            // strength 25 allows 50, and a craft with 30 damage takes just 30.
            int r = static_cast<int>(static_cast<float>(craft->getMaxHull()) * static_cast<float>(amount) / 100.0f);
            if (craft->getCraftDamage() > r) {
                craft->setCraftDamage(craft->getCraftDamage() - r);
            } else {
                r = craft->getCraftDamage();
                craft->setCraftDamage(0);
            }
            gamedb::updateGameSmallCraftCombat(*db, craft);
            // A very small craft can get a repair of 0 after truncation. It is then neither listed
            // nor charged against the limit.
            if (r > 0) {
                list += spoilsText("%s for %d hull damage, ", craft->getCraftName().c_str(), r);
                ++repaired;
                --limit;
            }
        }
        if (repaired == 0) {
            talentLine(talent, "No Small Craft Repairs Needed",
                       spoilsText("There were no damaged small craft to repair, so %s's %s Talent did not activate.",
                                  name, talentName.c_str()));
            return false;
        }
        list.resize(list.size() - 2);
        talentLine(talent, "Small Craft Repaired",
                   spoilsText("%s's %s Talent repaired %s.", name, talentName.c_str(), list.c_str()));
        return true;
    }
    default:
        // A talent of a kind this screen does not know is used up without
        // an effect.
        sg::SGLog("Victory: talent %d has no effect of result type %d", talent->getTalentType(),
                  talent->getResultType());
        return true;
    }
}

// Turns the beaten ship into a prize held at a court of the claiming faction. Both refusals come
// before the first write and leave the talent unspent. After that it moves the ship, pays the fee,
// scores the conflict and settles reputation with court, enemy and allies.
bool KVCombatResolutionVictory::claimPrize(KVETalentModel* talent)
{
    CCGGameDb* db = getGameDb();
    KVRegionMap* map = getRegionMap();
    KV2GameDataModel* data = getGameData();
    const PrizeClaim claim = claimOf(talent);
    KVEGameCharacterModel* user = playerShip()->getCrewMember(talent->getGameCharacterId());
    const std::string userName = user != nullptr ? user->getDisplayName() : std::string();
    // The fee is checked here again: the money may have changed since the
    // row was built.
    if (claim.fee > data->getMoney()) {
        showNotice("We cannot afford the court fees to claim this ship as a prize ship.");
        return false;
    }
    KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant();
    KVEMapZoneModel* court = gamedb::readMapZoneBestByNotTypeRandomInRegion(
        *db, 9, quadrant != nullptr ? quadrant->getRegionId() : 0, claim.courtFactionId);
    if (court == nullptr || court->getId() == -1) {
        talentLine(talent, "Faction Court Not Found",
                   spoilsText("There is no %s Faction Court within this quadrant, so %s's %s Talent did not activate.",
                              factionShortName(claim.courtFactionId), userName.c_str(),
                              talent->getTalentName().c_str()));
        return false;
    }
    KVEGameShipModel* prize = enemyShip->getShip();
    KVEShipTypeModel* type = enemyShip->getShipType();
    const std::string typeName = type != nullptr ? type->getShipTypeName() : std::string();
    const int prizeId = prize->getId();
    // The fight's row and the prize's model change once the claim stands:
    // the finish then keeps the prize, which a refused claim leaves to it.
    prize->retain();
    std::shared_ptr<KVEGameShipModel> claimed(prize, [](KVEGameShipModel* s) { s->release(); });
    // The changes to the loaded objects are deferred until the step stands. If a later write
    // throws, the fight's row and the prize still look as they did before the attempt. The rest of
    // this method therefore still sees the prize unchanged.
    KVESaveRollbackWatch::whenStepStands([this, claimed, court = court->getId(), typeName] {
        if (KVEGameCombatPendingModel* row = pending()) {
            row->setResTypeId(6);
            row->setCombatShipId(0);
        }
        claimed->setMapZoneId(court);
        claimed->setShipPlayerId(-1);
        claimed->setDisplayName(typeName);
    });
    gamedb::updateShipMapZone(*db, prizeId, court->getId());
    gamedb::updateGameShipName(*db, prizeId, typeName);
    {
        // The build row as the claim leaves it.
        KVEGameShipModel* built = KVEGameShipModel::create();
#define KV_PRIZE_COPY(Name, member, column) built->set##Name(prize->get##Name());
        // The same macro serves both kinds of column, so each one listed is copied. The three
        // differing fields are set after this, otherwise the copy would overwrite them.
        KVE_GAME_SHIP_COLUMNS(KV_PRIZE_COPY, KV_PRIZE_COPY)
#undef KV_PRIZE_COPY
        built->setMapZoneId(court->getId());
        built->setShipPlayerId(-1);
        built->setDisplayName(typeName);
        gamedb::updateGameShipBuild(*db, built);
    }
    gamedb::deleteGameShipCrew(*db, prizeId);
    // The fee is booked as negative money. Money and the sixteen turns that pass are then written
    // in one update.
    data->addMoney(-claim.fee);
    data->addTurns(16);
    db->updateGameData(data);
    talentLine(talent, "Prize Ship Claimed",
               spoilsText("At the nearby %s Faction Court on %s, %s's %s Talent claimed the %s as a prize ship.",
                          factionShortName(claim.courtFactionId), court->getName().c_str(), userName.c_str(),
                          talent->getTalentName().c_str(), typeName.c_str()));
    KVEGameConflictModel* war = gamedb::readGameConflict(*db, claim.conflictId);
    // A claim without a conflict skips this block: no score, no reputation with the court and no
    // line about it.
    if (war != nullptr && war->getId() != -1) {
        const int other = war->getOtherFaction(claim.courtFactionId);
        int score = rollHalfToFull(20);
        std::string warhawk;
        KVEGameCharacterModel* captain = playerShip()->getCaptain();
        // 178 is a trait id here and has no connection to the talent type of the same number in
        // applyTalent. The trait's extra points have to be added before the score is booked below.
        if (captain != nullptr && captain->hasTrait(178)) {
            const int xp = static_cast<int>(data->getXpScale() * static_cast<double>(rollHalfToFull(12)));
            if (KVTurnProcessor* processor = turns()) {
                processor->giveCrewMemberExperience(captain->getGameCharacterId(), xp);
                processor->refreshCrewCondition();
            }
            const int extra = 2 + randomBelow(2);
            score += extra;
            warhawk = spoilsText("%s's Warhawk Trait has increased our impact to the Conflict Score by +%d and earned "
                                 "%d personal XP.",
                                 captain->getDisplayName().c_str(), extra, xp);
        }
        // The points go to the court's faction, the side that opposes the enemy in this conflict.
        war->addScore(claim.courtFactionId, score);
        gamedb::updateGameConflict(*db, war);
        const int gain = rollHalfToFull(30);
        KVECharacterRankModel* courtRank = map->getCharacterRank(claim.courtFactionId);
        courtRank->setRep(courtRank->getRep() + gain);
        gamedb::updateCharacterRank(*db, courtRank);
        postResultLine(resultLine(
            "Conflict Victory",
            spoilsText("Our actions have added +%d Conflict Score for %s in their %s against %s and we have gained +%d "
                       "Rep with %s. %s",
                       score, factionName(claim.courtFactionId), conflictName(war->getConflictType()),
                       factionShortName(other), gain, factionShortName(claim.courtFactionId), warhawk.c_str()),
            "clist_prize_ship.png"));
    }
    // Taken from the prize itself, whose loaded model is still unchanged because its update is
    // deferred.
    const int enemyFaction = prize->getFactionId();
    // The risk named in the talent's row is charged in full; there is no roll that could avoid it.
    if (enemyFactionRank != nullptr && !isStandingExempt(enemyFactionRank->getFactionId())) {
        KVECharacterRankModel* change = enemyFactionRank->loseRep(claim.repRisk);
        gamedb::updateCharacterRank(*db, enemyFactionRank);
        if (change != nullptr) {
            change->setFactionId(enemyFactionRank->getFactionId());
            addRankLossLine(change);
        }
    }
    postResultLine(resultLine(
        "Court Reputation Loss",
        spoilsText("While our claim is justified by the ongoing Conflict, the %s are enraged by our action. We lost %d "
                   "Reputation.",
                   factionShortName(enemyFaction), claim.repRisk),
        "clist_result_reploss.png"));
    postResultLine(resultLine(
        "Court Fees Paid",
        spoilsText("Our claim is judged valid, but the %s must be paid. We have tithed %s for the towing, docking and "
                   "court fees.",
                   factionShortName(claim.courtFactionId), formatMoney(claim.fee)),
        "clist_result_tribute.png"));
    // Allies of the enemy react as they do after a destruction, but each loss is rolled from 30
    // here instead of 5 plus a die.
    sg::SGArray* alliances = gamedb::readGameConflicts(*db, enemyFaction, 5);
    for (unsigned i = 0; alliances != nullptr && i < alliances->count(); ++i) {
        auto* alliance = dynamic_cast<KVEGameConflictModel*>(alliances->objectAtIndex(i));
        if (alliance == nullptr) {
            continue;
        }
        const int loss = rollHalfToFull(30);
        KVECharacterRankModel* ally = map->getCharacterRank(alliance->getOtherFaction(enemyFaction));
        addRepLossLine(ally, loss,
                       spoilsText("Our actions echo through the %s and %s Alliance", factionShortName(enemyFaction),
                                  factionShortName(ally->getFactionId())));
    }
    return true;
}
