/*
 * Applies what a sale does beyond its price: Rep gained or lost, conflict scores, contacts'
 * influence and the fight against an infection. afterExchangeSale works in faction zones: it
 * collects the gains on the zone's rank, saves that once, then goes through trade wars, bans and
 * alliances. afterReliefDelivery handles medicine sold in an infected zone and also serves zones
 * without a faction. Changes go to the database at once, while ship's log entries are gathered in
 * zoneEntries and mapEntries for the caller. The turn, database and delegate have to be set
 * beforehand; without the database or the delegate both methods return having done nothing.
 */
#include "trade/KVTradeConsequences.h"

#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/ZoneRumors.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/story/KVESystemLogModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVExchangeRules.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "state/KVMapShipSprite.h"
#include "host/KVZoneDelegate.h"

namespace {

// The three conflict types below select which rows readGameConflicts returns.
constexpr int kTradeBan = 1;
constexpr int kTradeWar = 2;
constexpr int kTradeAlliance = 6;
constexpr int kConflictTalentAction = 96;
constexpr int kConflictLog = 33;
constexpr int kRankLossLog = 0;
constexpr int kReliefLog = 18;
constexpr int kPlagueScoreState = 8020;
// At this Rep or lower the other side of a conflict takes no more away.
constexpr int kRepFloor = -28;

std::string withNumber(const char* head, int n, const std::string& tail)
{
    return head + std::to_string(n) + tail;
}

}  // namespace

int TradeConsequences::conflictLoss(int credits, bool tradeWar)
{
    // One point for each full 1,000 credits, at least 1 and at most 10 in a ban or 20 in a war. A
    // sale of 7,400 costs 7 in both, one of 45,000 costs 10 or 20, and one of 300 still costs 1.
    return std::clamp(credits / 1000, 1, tradeWar ? 20 : 10);
}

int TradeConsequences::planetRumorCap(int planetRumor, int rank, int permit, int edict)
{
    // The cap grows with the captain's standing: for rumour 4, edict 2 with rank 2 gives 35 + 15 =
    // 50, and edict 1 with rank 1 gives 20. A result of 0 means the rumour brings no Rep at all,
    // and afterExchangeSale then skips the roll.
    switch (planetRumor) {
    case 1:
    case 7:
        return permit > 2 ? 25 : permit == 2 ? 20 : 10;
    case 3:
        return edict > 3 ? 20 : permit > 1 ? 15 : 5;
    case 4:
    case 13:
        return (edict > 1 ? 35 : 20) + (rank > 1 ? 15 : 0);
    default:
        return 0;
    }
}

int TradeConsequences::reliefChance(int resourceId, int unitsSold)
{
    // A percentage: 40 units give 20 + 10 = 30, or 35 for advanced medicines. From 130 units on
    // the cap of 75 holds, so a large delivery can still fail.
    int chance = unitsSold / 2 + 10;
    if (resourceId == exchange::kAdvancedMedicines) {
        chance += 5;
    } else if (resourceId == 57) {
        chance += 10;
    }
    return std::min(chance, 75);
}

void TradeConsequences::scaleRareGain(int distance, int& influence, int& rep)
{
    // Close to the good's home the rolls are capped, further out they are multiplied. At distance
    // 1 a rep of 9 becomes 4; distance 3 leaves both as rolled; at distance 5 a rep of 10 becomes
    // 16, the fraction being dropped.
    if (distance <= 0) {
        influence = 0;
        rep = 0;
    } else if (distance == 1) {
        influence = std::min(influence, 4);
        rep = std::min(rep, 4);
    } else if (distance == 2) {
        influence = std::min(influence, 8);
        rep = std::min(rep, 8);
    } else {
        const float factor = static_cast<float>(distance) / 3.0f;
        influence = static_cast<int>(static_cast<float>(influence) * factor);
        rep = static_cast<int>(static_cast<float>(rep) * factor);
    }
}

int TradeConsequences::rareRepCeiling(int factionId)
{
    // Indexed by faction id, with the first entry filling the unused place of id 0. An id outside
    // 1 to 9 gets a ceiling of 0, so rare goods can raise such a standing no higher than neutral.
    static constexpr int kCeilings[] = {0, 100, 55, 80, 65, 90, 50, 100, 65, 50};
    return factionId >= 1 && factionId <= 9 ? kCeilings[factionId] : 0;
}

// Changes the rank in memory and leaves saving it to the caller, which is why afterExchangeSale
// counts a true result as a change. The result speaks of Rep alone: contacts may have gained
// influence even when it is false.
bool TradeConsequences::afterRareGoodsSale(int resourceId, int unitsSold)
{
    KVECharacterRankModel* rank = delegate != nullptr ? delegate->getFactionRank() : nullptr;
    if (db == nullptr || rank == nullptr || resourceId < exchange::kFirstRareResource) {
        return false;
    }
    KVEMapResourceQuadrantModel* home = gamedb::readMapResourceQuadrantByResource(*db, resourceId);
    // An id of -1 stands for no stored row. With the home unknown, neither the scaling by distance
    // nor the gain for contacts applies.
    const bool homeKnown = home != nullptr && home->getId() != -1;
    KVEMapQuadrantModel* homeQuadrant = homeKnown ? gamedb::readMapQuadrant(*db, home->getQuadrantId()) : nullptr;
    KVEMapQuadrantModel* current = map != nullptr ? map->getCurrentQuadrant() : nullptr;
    int distance = 0;
    if (homeKnown && current != nullptr && current->getId() != home->getQuadrantId()) {
        // One fewer than the jumps: a neighbour, one jump away, counts as home,
        // as does a quadrant with no route; nothing is gained there.
        distance = std::max(0, gamedb::readMapRouteJumps(*db, current->getId(), home->getQuadrantId()) - 1);
    }
    int influence = std::min(rollDie(unitsSold), 4);
    // One statement per roll: their order is part of the rule.
    int rep = rollDie(10);
    rep += rollDie(unitsSold / 2);
    if (homeKnown) {
        // Comes after the rolls, so the same dice are thrown wherever the sale takes place; at
        // distance 0 both gains are then wiped out.
        scaleRareGain(distance, influence, rep);
    }
    // A captain in bad standing recovers at half speed: a gain of 7 becomes 3.
    if (rank->getRep() < 0) {
        rep /= 2;
    }
    // The influence goes to contacts of the region the good comes from, not of the place where it
    // was sold. The returned count is used in the log text below.
    const int count = homeQuadrant != nullptr
                          ? gamedb::updateGameContactInfluenceByRegion(*db, homeQuadrant->getRegionId(), influence)
                          : 0;
    const int ceiling = rareRepCeiling(rank->getFactionId());
    // The gain is cut to end exactly at the ceiling: Rep 48 with a ceiling of 50 and a gain of 6
    // gets 2. A standing already above the ceiling is left as it is, not pulled down.
    if (rank->getRep() + rep > ceiling) {
        if (rank->getRep() > ceiling) {
            return false;
        }
        rep = ceiling - rank->getRep();
    }
    if (rep <= 0) {
        return false;
    }
    rank->setRep(rank->getRep() + rep);
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
        turn, 39, std::string("Sold Rare Trade Good: ") + resourceName(resourceId),
        withNumber("+", rep, std::string(" ") + factionShortName(rank->getFactionId()) + " Rep"));
    entry->setDetailText(std::to_string(count) + " " +
                         factionShortName(homeQuadrant != nullptr ? homeQuadrant->getFactionId() : 0) +
                         " Contacts in " + (homeQuadrant != nullptr ? homeQuadrant->getName() : std::string()) +
                         " gained up to " + std::to_string(influence) +
                         " Influence from this sale of rare trade goods.");
    zoneEntries.push_back(entry);
    return true;
}

// An independent zone (faction 0) ends here, since there is no standing to change. The later steps
// follow a fixed order, as each one draws dice: embargo, planet rumour, rare goods, wars, bans,
// alliances.
void TradeConsequences::afterExchangeSale(int resourceId, int unitsSold, int makerFaction, int credits)
{
    KVEMapZoneModel* zone = delegate != nullptr ? delegate->getMapZone() : nullptr;
    KVECharacterRankModel* rank = delegate != nullptr ? delegate->getFactionRank() : nullptr;
    if (db == nullptr || zone == nullptr || rank == nullptr || map == nullptr || zone->getFactionId() == 0) {
        return;
    }
    const int faction = zone->getFactionId();
    bool rankChanged = false;
    // Up to 50 Rep from one roll whose size grows with the sale: 30,000 credits roll a die of 20.
    // The planet rumour below can add its own gain to the same sale.
    if (delegate->zoneRumorType() == exchange::zonerumor::kEmbargo) {
        rank->setRep(rank->getRep() + std::min(rollDie(credits / 1500), 50));
        rankChanged = true;
    }
    const int cap = planetRumorCap(delegate->planetRumorType(), rank->getRank(), rank->getPermit(), rank->getEdict());
    if (cap > 0) {
        rank->setRep(rank->getRep() + std::min(rollDie(credits / 1000), cap));
        rankChanged = true;
    }
    if (afterRareGoodsSale(resourceId, unitsSold)) {
        rankChanged = true;
    }
    // One save covers all the gains above, including those afterRareGoodsSale made in memory. It
    // stands before the conflicts, which load and save ranks of their own through the map.
    if (rankChanged) {
        gamedb::updateCharacterRank(*db, rank);
    }

    // A conflict's Rep loss with the other side, softened or prevented by a
    // crew talent; ranks lost are told on the map.
    const auto loseWith = [&](KVEGameConflictModel* conflict, int side, int other, int score, bool tradeWar) {
        // Starts as the full loss; a reducing talent may lower it further down.
        int loss = conflictLoss(credits, tradeWar);
        KVECharacterRankModel* otherRank = map->getCharacterRank(other);
        const char* kind = tradeWar ? "Trade War" : "Trade Ban";
        // With no score won, the entry falls back to naming the conflict, and the detail text
        // stays empty.
        const std::string scoreHead =
            score > 0 ? withNumber("+", score, std::string(" Score for ") + factionShortName(side) + " in " + kind)
                      : std::string("Conflict: ") + kind;
        const std::string scoreDetail =
            score <= 0 ? std::string()
            : tradeWar ? std::string("Selling more than $5,000 of ") + factionShortName(side) +
                             " cargo more economic pressure into the ongoing Trade War in their favor."
                       : std::string("Executing a trade over $5,000 puts more economic pressure into the ongoing "
                                     "Trade Ban in favor of ") +
                             factionShortName(side) + ".";
        // With no rank to lower, or one already at the floor, nothing is lost and no talent is
        // drawn. An entry is still written if the sale scored, so that the score does not go
        // untold.
        if (otherRank == nullptr || otherRank->getRep() <= kRepFloor) {
            if (score > 0) {
                KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
                    turn, kConflictLog, std::string("No Rep lost with ") + factionShortName(other), scoreHead);
                entry->setDetailText(scoreDetail);
                zoneEntries.push_back(entry);
            }
            return;
        }
        const int ship = figure != nullptr && figure->getGameShip() != nullptr ? figure->getGameShip()->getId() : -1;
        KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*db, turn, kConflictTalentAction, ship);
        if (talent != nullptr && talent->getId() != -1) {
            KVEGameCharacterModel* member = figure->getCrewMember(talent->getGameCharacterId());
            // A missing crew member counts as skill 0, which leaves a reducing talent at its base
            // of 30 percent.
            const int skill = member != nullptr ? member->getSkillForTalent(talent) : 0;
            // The heading names the talent's job, as every trade talent entry does.
            const std::string actor =
                dataDb != nullptr ? dataDb->readJobConfigName(talent->getJobType(), false) : std::string();
            // This kind of talent does not soften the loss. It adds Rep with the favoured side,
            // and the loss with the other side still follows in full.
            if (talent->getResultType() == 9) {
                KVECharacterRankModel* own = map->getCharacterRank(side);
                // Two statements: the arguments of one call are drawn in no
                // fixed order, and the talent's roll comes first.
                const int talentGain = randomBelow(rollDie(skill));
                // The better of two draws, one growing with the skill and one with the size of the
                // loss, so a weak talent still pays back something when the loss is high.
                const int gain = std::max(talentGain, rollHalfToFull(std::max(1, loss)));
                if (own != nullptr) {
                    own->setRep(own->getRep() + gain);
                    gamedb::updateCharacterRank(*db, own);
                }
                zoneEntries.push_back(KVEShipsLogModel::createTalentEntry(
                    turn, talent, withNumber("Gained +", gain, std::string(" Rep with ") + factionShortName(side)),
                    actor));
                gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
            } else if (talent->getResultType() == 8) {
                // Skill counts double in a trade war: skill 10 gives 50 percent there and 40 in a
                // ban. Half of a loss of 9 is 4.5, cut to 4, which leaves 5.
                const int percent = tradeWar ? skill * 2 + 30 : skill + 30;
                // Reached at skill 35 in a war. Returning here also skips the loss entry and the
                // rank check below; a ban has no such way out and costs at least 1.
                if (tradeWar && percent >= 100) {
                    zoneEntries.push_back(KVEShipsLogModel::createTalentEntry(
                        turn, talent,
                        std::string("Prevented all Rep loss with ") + factionShortName(other) + ", reduced by " +
                            std::to_string(loss) + " ",
                        actor));
                    return;
                }
                const int reduction = static_cast<int>(static_cast<float>(percent) / 100.0f * static_cast<float>(loss));
                loss -= reduction;
                zoneEntries.push_back(KVEShipsLogModel::createTalentEntry(
                    turn, talent,
                    std::string("Reduced Rep Loss with ") + factionShortName(other) + " by " +
                        std::to_string(reduction) + " ",
                    actor));
                gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
            }
        }
        // Whatever the talent took off, at least one point is lost.
        const int lost = std::max(loss, 1);
        // loseRep may also take a step of rank, permit or edict. The model it returns carries such
        // a step as a negative number, and null means there is nothing to report.
        KVECharacterRankModel* change = otherRank->loseRep(lost);
        gamedb::updateCharacterRank(*db, otherRank);
        KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
            turn, kConflictLog, withNumber("Lost ", lost, std::string(" Rep with ") + factionShortName(other)),
            scoreHead);
        entry->setDetailText(scoreDetail);
        zoneEntries.push_back(entry);
        // Tested in this order, so one step is named even if several were lost: rank before permit
        // before edict.
        const char* what = change == nullptr              ? nullptr
                           : change->getRank() < 0        ? "Rank"
                           : change->getPermit() < 0      ? "Permit"
                           : change->getEdict() < 0       ? "Edict"
                                                          : nullptr;
        if (what != nullptr) {
            // Goes to the map's list, not the zone's, unlike the other entries made here.
            mapEntries.push_back(KVEShipsLogModel::createEntry(
                turn, kRankLossLog, std::string("We lost one ") + what + " with " + factionName(other) + ".",
                "Illegal Trade Rank Loss"));
        }
    };

    // A war concerns who made the cargo, not who owns the zone. Goods without a maker (0) and
    // goods sold to their own maker's faction take no side.
    if (makerFaction != faction && makerFaction != 0) {
        sg::SGArray* wars = gamedb::readGameConflicts(*db, makerFaction, kTradeWar);
        for (unsigned i = 0; wars != nullptr && i < wars->count(); ++i) {
            auto* war = dynamic_cast<KVEGameConflictModel*>(wars->objectAtIndex(i));
            if (war == nullptr) {
                continue;
            }
            int score = 0;
            // The score needs more than 5,000 credits, so a sale of exactly 5,000 earns none. The
            // Rep loss below has no such threshold and applies to smaller sales too.
            if (credits > 5000) {
                score = rollDie(3);
                war->addScore(makerFaction, score);
                gamedb::updateGameConflict(*db, war);
            }
            loseWith(war, makerFaction, war->getOtherFaction(makerFaction), score, true);
        }
    }
    // Bans are looked up by the zone's faction, whatever the cargo's maker, so one sale may cost
    // Rep in a war and again in a ban.
    sg::SGArray* bans = gamedb::readGameConflicts(*db, faction, kTradeBan);
    for (unsigned i = 0; bans != nullptr && i < bans->count(); ++i) {
        auto* ban = dynamic_cast<KVEGameConflictModel*>(bans->objectAtIndex(i));
        if (ban == nullptr) {
            continue;
        }
        // The zone's faction may be stored on either side of the row, so the other side is picked
        // by comparison.
        const int other = ban->getFactionId() == faction    ? ban->getFactionId2()
                          : ban->getFactionId2() == faction ? ban->getFactionId()
                                                            : 0;
        int score = 0;
        if (credits > 5000) {
            score = rollDie(3);
            ban->addScore(faction, score);
            gamedb::updateGameConflict(*db, ban);
        }
        loseWith(ban, faction, other, score, false);
    }
    // An alliance has no losing side: a large sale adds to its score and is logged, without a
    // talent or any change of Rep.
    if (credits > 5000) {
        sg::SGArray* alliances = gamedb::readGameConflicts(*db, faction, kTradeAlliance);
        for (unsigned i = 0; alliances != nullptr && i < alliances->count(); ++i) {
            auto* alliance = dynamic_cast<KVEGameConflictModel*>(alliances->objectAtIndex(i));
            if (alliance == nullptr) {
                continue;
            }
            const int score = rollDie(2);
            alliance->addScore(faction, score);
            gamedb::updateGameConflict(*db, alliance);
            KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
                turn, kConflictLog, std::string("Supported ") + factionShortName(faction) + " in Trade Alliance",
                withNumber("+", score, std::string(" Score for ") + factionShortName(faction) + " in Trade Alliance"));
            entry->setDetailText(std::string("Executing a trade over $5,000 increases the economic boom for of the "
                                             "ongoing Trade Alliance in the favor of ") +
                                 factionShortName(faction) + ".");
            zoneEntries.push_back(entry);
        }
    }
}

void TradeConsequences::afterReliefDelivery(int resourceId, int unitsSold, int credits)
{
    KVERumorZoneModel* rumor = delegate != nullptr ? delegate->getZoneRumor() : nullptr;
    KVEMapZoneModel* zone = delegate != nullptr ? delegate->getMapZone() : nullptr;
    // The rank is not required here, as a zone without a faction can be helped too. A rumour with
    // id -1 is no stored rumour.
    if (db == nullptr || rumor == nullptr || zone == nullptr || rumor->getId() == -1) {
        return;
    }
    const int type = rumor->getRumorType();
    const bool medicine = resourceId == exchange::kAdvancedMedicines || resourceId == exchange::kBasicMedicines ||
                          resourceId == 57;
    // Three conditions have to meet: one of the two infection rumours, at least 10 units, and one
    // of the three medicines. Anything else leaves without drawing a die.
    if ((type != exchange::zonerumor::kFirstInfections && type != exchange::zonerumor::kCrimsonPox) ||
        unitsSold < 10 || !medicine) {
        return;
    }
    KVECharacterRankModel* rank = delegate->getFactionRank();
    // Faction 0 marks help that earns no Rep; the entries then speak of the indies instead.
    const int faction = rank != nullptr ? rank->getFactionId() : 0;
    const int chance = reliefChance(resourceId, unitsSold);
    // Only first infections can be broken. For the other rumour the chance is never drawn, and the
    // delivery goes straight to the smaller reward at the end.
    if (type == exchange::zonerumor::kFirstInfections && randomBelow(100) < chance) {
        // A draw of 3 advances the score by 12, so a stored 40 becomes 52. A state that was never
        // set counts as 0.
        const int advance = 9 + randomBelow(6);
        KVEGameStateModel* stored = db->readGameState(kPlagueScoreState);
        const int score = (stored != nullptr && stored->getId() != -1 ? stored->getStateStatus() : 0) + advance;
        // The old row is removed before the new one is inserted, so that readGameState does not
        // meet an outdated score beside it.
        db->deleteGameState(kPlagueScoreState);
        db->insertGameState(kPlagueScoreState, score);
        const std::string scoreText = "Our efforts to help in the fight against the crimson pox are paying off. The "
                                      "plague score has advanced by " +
                                      std::to_string(advance) + " to " + std::to_string(score) + "/100.";
        KVECaptainsLogModel* captains = KVECaptainsLogModel::create();
        captains->setGameTurn(turn);
        captains->setLogEntry(scoreText);
        captains->setEntryTypeId(10);
        KVEMapQuadrantModel* quadrant = map != nullptr ? map->getCurrentQuadrant() : nullptr;
        captains->setRegionId(quadrant != nullptr ? quadrant->getRegionId() : 0);
        gamedb::insertCaptainsLog(*db, captains);
        // Taken before the rumour's row is deleted, because the system log below is filed under
        // the same region.
        const int rumorRegion = rumor->getRegionId();
        gamedb::deleteRumorZone(*db, rumor->getId());
        KVESystemLogModel* system = KVESystemLogModel::create();
        system->setGameTurn(turn);
        system->setLogEntry("Our medical deliveries have broken the crimson pox infection on " + zone->getName() +
                            " and prevented a full on outbreak.");
        system->setEntryTypeId(1);
        system->setRegionId(rumorRegion);
        gamedb::insertSystemLog(*db, system);
        // Reads the zone's rumour again, since the delegate still holds the one just deleted.
        // Without this, another delivery on the same visit would be judged by the old infection.
        delegate->setZoneRumor(gamedb::readRumorZoneByZone(*db, zone->getId()));
        KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(turn, kReliefLog, "Our delivery has broken the outbreak.",
                                                                "Celebrations abound among the indies");
        if (faction != 0) {
            // One statement per roll: their order is part of the rule.
            const int cheer = rollDie(15);
            // With 9,000 credits the second draw is below 6; a cheer of 10 and a draw of 4 make 19
            // with the fixed 5. The total stops at 30, and the lower bound of 1 gives sales under
            // 1,500 a valid range.
            const int gain = std::min(cheer + randomBelow(std::max(1, credits / 1500)) + 5, 30);
            rank->setRep(rank->getRep() + gain);
            gamedb::updateCharacterRank(*db, rank);
            // Replaces the indies wording the entry was created with, which remains for faction 0.
            entry->setHeadline(withNumber("Celebrations abound, +", gain,
                                          std::string(" Rep with ") + factionShortName(faction)));
        }
        entry->setDetailText(scoreText);
        zoneEntries.push_back(entry);
        return;
    }
    // The infection stands, yet the delivery still counts: 2 to 25 Rep by the size of the sale.
    // The low end holds even when the draw is 0, so a small delivery earns 2.
    if (faction != 0) {
        const int gain = std::clamp(randomBelow(std::max(1, credits / 1500)), 2, 25);
        rank->setRep(rank->getRep() + gain);
        gamedb::updateCharacterRank(*db, rank);
        zoneEntries.push_back(KVEShipsLogModel::createEntry(
            turn, kReliefLog, "Our delivery of medical supplies is celebrated.",
            withNumber("+", gain, std::string(" Rep with ") + factionShortName(faction))));
    } else {
        zoneEntries.push_back(KVEShipsLogModel::createEntry(turn, kReliefLog, "Our delivery of medical supplies is welcomed.",
                                                            "Celebrations among the indies"));
    }
}
