// What a landing does to the crew and the ship before the captain acts:
// contagion, desertion of unhappy crew, one landing talent and the
// automatic refuel.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRankTitles.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "zone/KVZone.h"
#include "rules/KVZoneServiceRules.h"

namespace {

constexpr int kTemplarFaction = 10;
constexpr int kDesertionAction = 41;
constexpr int kTownTalentAction = 15;
constexpr int kWildTalentAction = 47;
constexpr int kLoyal = 75;
constexpr int kMagnetic = 12;
constexpr int kRestlessOfficer = 205;
// The at-risk test is strictly below this value and the later skip is strictly above it, so a
// spirit of exactly 35 is neither at risk nor skipped.
constexpr int kDesertionSpirit = 35;
constexpr int kDesertionScore = 33;
// Counts members who really left; those held by a trait or a raise do not use it up.
constexpr int kMaxDesertions = 5;
constexpr int kTraitLog = 16;
constexpr int kDesertionLog = 10;


}  // namespace

// Rolls once for infection when the hub is entered as a new arrival. The wilderness flag and the
// zone's rumor set the odds, and a hit drifts a crew trait through the turn processor.
void KVZone::rollContagion()
{
    KVEMapZoneModel* zone = getMapZone();
    KVTurnProcessor* turns = turnProcessor();
    if (!newArrival || zone == nullptr || turns == nullptr) {
        return;
    }
    const int odds = zoneContagionOdds(zone->getZoneType() == kWildernessZoneType, zoneRumorType());
    // Odds of 0 or less skip the roll. With odds of 25, a roll of 24 infects and a roll of 25 does
    // not.
    const bool infected = odds > 0 && randomBelow(100) < odds;
    if (infected) {
        runService("contagion", [&] { turns->driftCrewTrait(nullptr, 100, false); });
    }
}

// Works in stages: roll for members at risk, let crew traits raise a spirit or stop the whole
// event, add one reserve if the ship is over its places, spend talents on raises, then let the
// rest leave up to the cap. Crew totals and the desertion score are brought up to date at the end.
void KVZone::runDesertion()
{
    KVEMapZoneModel* zone = getMapZone();
    KVTurnProcessor* turns = turnProcessor();
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    KV2GameDataModel* data = getGameData();
    if (zone == nullptr || turns == nullptr || ship == nullptr || data == nullptr) {
        return;
    }
    // One failed condition is enough to stop the event. The zone needs an economy rating of at
    // least 5, an effective spice rating of at least 3 and an effective starport rating of at
    // least 4.
    if (zone->getZoneType() == kWildernessZoneType || zone->getFactionId() == kTemplarFaction ||
        zone->getEconRating() <= 4 || effectiveSpiceRating() <= 2 || effectiveStarportRating() <= 3) {
        return;
    }
    CCGGameDb* db = getGameDb();
    const int turn = currentTurn();
    const int zoneFaction = zone->getFactionId();
    std::vector<KVEGameCharacterModel*> candidates;
    KVEGameCharacterModel* reserve = nullptr;
    for (KVEGameCharacterModel* m : crewMembers()) {
        const bool ordinary = m->getCrewTypeId() == 3;
        // Story characters are exempt. Others of crew type 3 are at risk below the spirit limit,
        // while other types also need the restless trait: a type 3 member rolls at spirit 34 but
        // not at 35.
        const bool atRisk = m->getStoryCharacterId() == 0 && (ordinary || m->hasTrait(kRestlessOfficer)) &&
                            m->getSpirit() < kDesertionSpirit;
        if (atRisk) {
            // The chance is worked out from the base death chance, whether the member shares the
            // zone's faction, whether the two factions use different title sets, and the turns
            // since the member was created.
            const int chance = zoneDesertionChance(
                data->getBaseDeathChance(), m->getFactionId() == zoneFaction,
                factionRankTitleSet(m->getFactionId()) != factionRankTitleSet(zoneFaction), turn - m->getCreatedTurn());
            if (randomBelow(100) < chance) {
                candidates.push_back(m);
            }
        } else if (ordinary && m->getStoryCharacterId() == 0 && m->getLevel() < 41 &&
                   (reserve == nullptr || m->getLevel() < reserve->getLevel())) {
            reserve = m;
        }
    }
    // The order matters because talents and the cap of five are used up from the front. Lower crew
    // type ids come first, then higher experience within a type; full ties keep crew order.
    std::stable_sort(candidates.begin(), candidates.end(), [](KVEGameCharacterModel* a, KVEGameCharacterModel* b) {
        if (a->getCrewTypeId() != b->getCrewTypeId()) {
            return a->getCrewTypeId() < b->getCrewTypeId();
        }
        return a->getExperience() > b->getExperience();
    });

    bool prevented = false;
    std::string message;
    sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*db, kDesertionAction, ship->getId());
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* t = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        // The trait row names its holder by id; holders who are not found aboard are skipped.
        KVEGameCharacterModel* holder = t != nullptr ? figure->getCrewMember(t->getGameCharacterId()) : nullptr;
        if (holder == nullptr) {
            continue;
        }
        // The loyal member stays in the list, but a spirit of 40 is above the limit of 35, so the
        // loop below passes over them.
        if (t->getTraitId() == kLoyal && holder->getSpirit() < kDesertionSpirit && rollDie(100) < 80) {
            holder->setSpirit(40);
            message = formatText("%s's Loyal Trait has kept helped us retain our faithful crew member.",
                              holder->getDisplayName().c_str());
        } else if (t->getTraitId() == kMagnetic && holder->getCrewTypeId() != 3 &&
                   randomBelow(100) < holder->getAttribute(5) + 10) {
            prevented = true;
            char text[512];
            std::snprintf(text, sizeof text, "%s's Magnetic Trait has prevented %d crew from abandoning our ship.",
                          holder->getDisplayName().c_str(), static_cast<int>(candidates.size()));
            message = text;
        }
    }
    const int places = figure->getCappedValueA();
    // If the save counts more type 3 crew than the ship has places, one reserve joins the list,
    // not one per extra head: 20 places and 23 crew still add one. Spirit 25 keeps the loop from
    // skipping them, and being added after the sort puts them last.
    if (reserve != nullptr && places < gamedb::countGameCharacterCrewType3ByShip(*db, ship->getId())) {
        reserve->setSpirit(25);
        candidates.push_back(reserve);
    }

    std::vector<KVETalentModel*> talents;
    sg::SGArray* ready = gamedb::readShipTalentsRandomByAction(*db, turn, kDesertionAction, ship->getId());
    for (unsigned i = 0; ready != nullptr && i < ready->count(); ++i) {
        // A record with id -1 stands for no talent and is left out, so an empty list below really
        // means nobody can help.
        if (auto* t = dynamic_cast<KVETalentModel*>(ready->objectAtIndex(i)); t != nullptr && t->getId() != -1) {
            talents.push_back(t);
        }
    }
    int deserted = 0;
    bool refresh = false;
    bool preventionLogged = false;
    KVEMapPlanetModel* planet = getMapPlanet();
    (void)planet;
    for (KVEGameCharacterModel* c : candidates) {
        // Reached by a member whose spirit was raised above. Nobody leaves, but the ship's totals
        // must still be worked out again.
        if (c->getSpirit() > kDesertionSpirit) {
            refresh = true;
            continue;
        }
        // The log line is written once, for the first candidate who gets this far. If none does,
        // nothing is logged.
        if (prevented) {
            if (!preventionLogged) {
                addLogEntry(KVEShipsLogModel::createEntry(turn, kTraitLog, message, ""));
                preventionLogged = true;
            }
            continue;
        }
        if (!talents.empty()) {
            const auto pick = talents.begin() + randomBelow(static_cast<int>(talents.size()));
            KVETalentModel* talent = *pick;
            // The talent leaves the list before the step runs, so each holds one member at most.
            // The member stays whether or not the step goes through.
            talents.erase(pick);
            // The raise, its line and the talent's lift are one step: a
            // refused one leaves the member, the log and the talent as the
            // save holds them.
            runService("desertion_talent", [&] {
                gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
                // The save is written before the member in memory is changed because both lines
                // add 2 to the current rate: 10 becomes 12 in both places. With the setter first,
                // the save would get 14.
                gamedb::updateCharacterPayRate(*db, c->getId(), c->getPayRate() + 2);
                c->setPayRate(c->getPayRate() + 2);
                addLogEntry(KVEShipsLogModel::createTalentEntry(
                    turn, talent, formatText("%s did not desert in return for a $2 raise.", c->getDisplayName().c_str()),
                    jobName(talent->getJobType())));
                if (talent->getResultType() == 18) {
                    KVEGameCharacterModel* holder = figure->getCrewMember(talent->getGameCharacterId());
                    // The lift is never below 10. A missing holder counts as skill 0 and gives 10,
                    // while a skill of 14 gives 14.
                    const int lift = std::max(holder != nullptr ? holder->getSkillForTalent(talent) : 0, 10);
                    turns->raiseCrewSpirit(c->getGameCharacterId(), lift, false);
                }
            });
            continue;
        }
        if (deserted >= kMaxDesertions) {
            continue;
        }
        const std::string job = jobName(c->getJobType());
        // The entry is built while the member still exists, but it reaches the log further down,
        // after the removal has gone through.
        KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
            turn, kDesertionLog, formatText("%s left and did not return.", c->getDisplayName().c_str()),
            "Level " + std::to_string(c->getLevel()) + " " + job + " Deserted");
        const int id = c->getGameCharacterId();
        // The captain's log line, the return of gear and the deletion form one step. Gear is
        // recovered before the character's row is deleted, as both work from the same id.
        const bool gone = runService("desertion", [&] {
            KVECaptainsLogModel* log = KVECaptainsLogModel::create();
            KVERegionModel* region = regionMap != nullptr ? regionMap->getRegion() : nullptr;
            log->setRegionId(region != nullptr ? region->getId() : 0);
            log->setEntryTypeId(1);
            log->setGameTurn(turn);
            char text[512];
            std::snprintf(text, sizeof text, "%s, a level %d %s, has quit the crew.", c->getDisplayName().c_str(),
                          c->getLevel(), job.c_str());
            log->setLogEntry(text);
            gamedb::insertCaptainsLog(*db, log);
            turns->recoverCrewGear(id);
            gamedb::deleteGameCharacter(*db, id);
        });
        // A refused step keeps the member aboard: no log entry, no count toward the cap, and the
        // crew list is left alone.
        if (!gone) {
            continue;
        }
        addLogEntry(entry);
        ++deserted;
        refresh = true;
        // The crew list in memory follows the save, so this comes after the deletion has
        // succeeded.
        figure->getCrew()->removeObjectForKey(id);
    }
    // Done once after the loop, when the crew list has settled, rather than for each member.
    if (refresh) {
        turns->refreshShipCrewTotals();
        turns->refreshCrewCondition();
    }
    if (deserted == 0) {
        return;
    }
    runService("desertion_score", [&] {
        KVEGameScoreModel* score = gamedb::readGameScore(*db, kDesertionScore);
        // An id of -1 means no such score is saved yet, so it starts at 0. With 3 earlier
        // desertions and 2 now, the saved value becomes 5.
        if (score->getId() == -1) {
            score->setScoreType(kDesertionScore);
            score->setScoreValue(0);
        }
        score->setScoreValue(score->getScoreValue() + deserted);
        gamedb::saveGameScore(*db, score);
        turns->scoreDidChange(score);
        KVEGameStateModel* advised = db->readGameState(kDesertionAdviceState);
        // The inserted state marks the advice as given, so later desertions raise the score
        // without opening the box.
        if (advised == nullptr || advised->getId() == -1) {
            db->insertGameState(kDesertionAdviceState, 1);
            if (barkBox != nullptr) {
                barkBox->hideBark();
                barkBox->showDesertionAdvice(deserted);
            }
        }
    });
    // The hub's controls wait only while the officers' advice is on screen:
    // a desertion with the advice already given opens nothing.
    if (barkBox != nullptr && barkBox->isBoxOpen()) {
        overlayOpen = true;
    }
}

// Goes through the ready talents in the order they were read and stops after the first one that
// achieves something. A talent whose roll or conditions fail is not marked as used, and the next
// one gets its turn.
void KVZone::applyLandingTalents()
{
    KVEMapZoneModel* zone = getMapZone();
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    KVTurnProcessor* turns = turnProcessor();
    if (zone == nullptr || ship == nullptr || turns == nullptr) {
        return;
    }
    CCGGameDb* db = getGameDb();
    const int turn = currentTurn();
    const bool wild = zone->getZoneType() == kWildernessZoneType;
    sg::SGArray* talents =
        gamedb::readShipTalentsRandomByAction(*db, turn, wild ? kWildTalentAction : kTownTalentAction, ship->getId());
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        if (talent == nullptr || talent->getId() == -1) {
            continue;
        }
        KVEGameCharacterModel* holder = figure->getCrewMember(talent->getGameCharacterId());
        const int skill = holder != nullptr ? holder->getSkillForTalent(talent) : 0;
        // The pass mark for the rolls below: a skill of 7 gives 17, and no holder gives 10.
        const int target = skill + 10;
        std::string text;
        std::string detail;
        int repairedAmount = 0;
        // Stays false when a case breaks early, which is how the code after the switch knows that
        // nothing happened.
        bool acted = false;
        bool runOk = runService("landing_talent", [&] {
            switch (talent->getResultType()) {
            case 1:
            case 8: {
                const bool wide = talent->getResultType() == 8;
                // Type 8 repairs the skill value, at least 10, on each part. Type 1 takes the
                // larger of a roll plus 2 and the zone's richness: a roll of 1 gives 3, so
                // richness 5 wins. The inner floor of 1 keeps the roll's range from being empty.
                const int per = wide ? std::max(skill, 10)
                                     : std::max(randomBelow(std::max(skill, 1)) + 2, zone->getRichnessRating());
                // Type 8 reaches 3 or 4 parts, depending on the low bit of a random value; type 1
                // reaches 2.
                const int limit = wide ? 3 + (nextRandomValue() & 1) : 2;
                int total = 0;
                int n = 0;
                sg::SGArray* parts = figure->getCompartments();
                for (unsigned c = 0; parts != nullptr && c < parts->count() && n < limit; ++c) {
                    auto* part = dynamic_cast<KVEShipDeckCompartmentModel*>(parts->objectAtIndex(c));
                    // Undamaged parts do not count toward the limit, so the repair goes to the
                    // first damaged ones in compartment order.
                    if (part == nullptr || part->getComponentDamage() <= 0) {
                        continue;
                    }
                    const int before = part->getComponentDamage();
                    part->setComponentDamage(std::max(before - per, 0));
                    gamedb::updateShipDeckCompartmentDamage(*db, part->getId(), part->getComponentDamage());
                    // Adds what was really removed: a part with damage 6 and a repair of 10 ends
                    // at 0 and adds 6.
                    total += before - part->getComponentDamage();
                    ++n;
                }
                if (n == 0) {
                    break;
                }
                char line[256];
                if (!wide) {
                    std::snprintf(line, sizeof line, "Repaired %d%% Damage spread across components of our ship.",
                                  total);
                } else if (n > 1) {
                    std::snprintf(line, sizeof line, "Repaired %d damage on %d ship components.", per, n);
                } else {
                    std::snprintf(line, sizeof line, "Repaired %d damage on 1 ship component.", per);
                }
                // Type 1 leaves this at 0, so its log entry gets no damage figure.
                if (wide) {
                    repairedAmount = per * n;
                }
                text = line;
                acted = true;
                break;
            }
            case 2: {
                std::vector<KVEGameCharacterModel*> crew = crewMembers();
                std::vector<KVEGameCharacterModel*> officers;
                for (KVEGameCharacterModel* m : crew) {
                    if (m->getCrewTypeId() != 3) {
                        officers.push_back(m);
                    }
                }
                // Members other than type 3 are preferred, and the whole crew is the fallback. An
                // empty pool must stop here, as there would be nobody to index.
                const std::vector<KVEGameCharacterModel*>& pool = officers.empty() ? crew : officers;
                if (pool.empty()) {
                    break;
                }
                KVEGameCharacterModel* member = pool[static_cast<size_t>(randomBelow(static_cast<int>(pool.size())))];
                KVEGameCharacterTraitModel* trait =
                    gamedb::readGameCharacterTraitRandom(*db, member->getGameCharacterId());
                // One trait is drawn at random. If the crew member already knows it, there is no
                // second draw and the talent stays unused.
                if (trait == nullptr || trait->getId() == -1 || trait->getCharacterKnows() != 0) {
                    break;
                }
                trait->setCharacterKnows(1);
                gamedb::updateGameCharacterTrait(*db, trait);
                // The traits are read again after the update is saved, so the member's list
                // carries the new known flag.
                member->setTraits(gamedb::readGameCharacterTraits(*db, member->getGameCharacterId()));
                text = "Discovered that " + member->getDisplayName() + " has " + trait->getTraitName() + " Trait.";
                acted = true;
                break;
            }
            case 3: {
                // Passes strictly below the target: with a target of 17, a roll of 16 works and 17
                // does not. The rumor is learned after this test, so a failed roll teaches
                // nothing.
                if (rollDie(100) >= target) {
                    break;
                }
                KVEGenericTableItem* rumor = learnRumor();
                if (rumor == nullptr || rumor->getValue3() == -1) {
                    break;
                }
                text = rumor->getTitle() + ": " + rumor->getBody();
                acted = true;
                break;
            }
            case 4: {
                if (rollDie(100) >= target) {
                    break;
                }
                // In wilderness the contact's faction comes from a roll of nine; elsewhere it is
                // the zone's own.
                const int faction = wild ? rollDie(9) : zone->getFactionId();
                KVEGameContactModel* contact = makeIntroduction(faction, -1, false);
                if (contact == nullptr) {
                    break;
                }
                text = std::string("Learned of ") + factionShortName(contact->getFactionId()) + " " +
                       contact->getTitle();
                detail = contact->getTitle() + " " + contact->getDisplayName() + " resides on " + contact->getName() +
                         " in the " + contact->getQuadName() + ".";
                acted = true;
                break;
            }
            case 9: {
                KVEShipComponentModel* summary = figure->getShipSummary();
                KVECharacterRankModel* rank = getFactionRank();
                const int medical = summary != nullptr ? summary->getMedicalRating() : 0;
                // The medical rating must be above the economy rating, not equal to it: 6 against
                // 6 gives nothing. A zone without a faction has nobody to gain rep with.
                if (medical <= zone->getEconRating() || zone->getFactionId() == 0 || rank == nullptr) {
                    break;
                }
                int rep = std::clamp(randomBelow(medical), 2, 10);
                // Rep above 30 cuts the gain to 4 at most. A gain of 8 counts in full at rep 30
                // but becomes 4 at rep 31.
                if (rank->getRep() > 30) {
                    rep = std::min(rep, 4);
                }
                rank->setRep(rank->getRep() + rep);
                gamedb::updateCharacterRank(*db, rank);
                text = "Free medical care adds " + std::to_string(rep) + " " + factionName(zone->getFactionId()) +
                       " Rep";
                acted = true;
                break;
            }
            case 22: {
                // Fails strictly above the target, so with a target of 17 a roll of 17 still
                // passes, unlike the rumor and contact rolls.
                if (randomBelow(100) > target || zone->getFactionId() == 0) {
                    break;
                }
                // Gives 4 to 8 records.
                const int records = 4 + randomBelow(5);
                KVEGameRecordModel* record = KVEGameRecordModel::create();
                record->setTurnCreated(turn);
                record->setRecordCount(records);
                KVEMapPlanetModel* planet = getMapPlanet();
                record->setPlanetId(planet != nullptr ? planet->getId() : 0);
                record->setFactionId(zone->getFactionId());
                KVEGameConflictModel* conflict = gamedb::readGameConflictRandomByFaction(*db, zone->getFactionId());
                const std::string count = std::to_string(records);
                // With no conflict to draw on, the records belong to the planet's faction, or to
                // the zone's if there is no planet, and carry conflict id 0.
                if (conflict == nullptr || conflict->getId() == -1) {
                    record->setFactionId(planet != nullptr ? planet->getFactionId() : zone->getFactionId());
                    record->setConflictId(0);
                    const std::string name = factionShortName(record->getFactionId());
                    text = "Uncovered " + count + " " + name + " Intel Records";
                    detail = formatText("Uncovered %d Intel Records containing %s secrets.", records, name.c_str());
                } else {
                    record->setConflictId(conflict->getId());
                    // The coin decides which side of the conflict the records come from; the other
                    // side appears just in the detail text.
                    const bool first = coinFlip();
                    const int own = first ? conflict->getFactionId() : conflict->getFactionId2();
                    const int other = first ? conflict->getFactionId2() : conflict->getFactionId();
                    record->setFactionId(own);
                    text = "Uncovered " + count + " " + factionName(own) + " Intel Records";
                    detail = formatText("Uncovered %d Intel Records detailing %s's engagement in the %s against %s.",
                                        records, factionName(own), conflictName(conflict->getConflictType()),
                                        factionName(other));
                }
                // The insert waits until faction and conflict are settled in either branch,
                // because the row is written from the record as it stands here.
                record->setId(gamedb::insertGameRecord(*db, record));
                acted = true;
                break;
            }
            case 40: {
                if (randomBelow(100) > target) {
                    break;
                }
                const int n = rollDie(holder != nullptr ? holder->getSkillByKey("SKILLS_EXPLORER") : 0);
                // The larger of the zone's danger and the explorer roll sets the size: danger 8
                // and a roll of 5 pass 8 on.
                const int records = rollHalfToFull(std::max(zone->getDangerRating(), n));
                KVEGameRecordModel* record = KVEGameRecordModel::create();
                record->setTurnCreated(turn);
                record->setRecordCount(records);
                KVEMapPlanetModel* planet = getMapPlanet();
                record->setPlanetId(planet != nullptr ? planet->getId() : 0);
                record->setFactionId(coinFlip() ? 50 : 51);
                record->setId(gamedb::insertGameRecord(*db, record));
                const std::string name = factionShortName(record->getFactionId());
                text = "Uncovered " + std::to_string(records) + " " + name + " Scientific Intel";
                detail = "Uncovered " + std::to_string(records) + " Scientific Intel based on " + name + " sampling.";
                acted = true;
                break;
            }
            default: break;
            }
            if (acted) {
                // Marking the talent as used shares the step with its effect, so a refused step
                // does not spend the talent on its own.
                gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
            }
        });
        // Log entries are made after the step has gone through, so a refused repair or find is
        // never reported.
        if (!runOk || !acted) {
            continue;
        }
        KVEShipsLogModel* entry = KVEShipsLogModel::createTalentEntry(turn, talent, text, jobName(talent->getJobType()));
        if (!detail.empty()) {
            entry->setDetailText(detail);
        }
        if (repairedAmount > 0) {
            entry->setComponentDamage(repairedAmount);
        }
        addLogEntry(entry);
        // Repairs change compartment damage, so the ship's derived state is worked out again for
        // these two types.
        if (talent->getResultType() == 1 || talent->getResultType() == 8) {
            turns->refreshShipState();
        }
        // Ends the loop over talents: one landing, one working talent.
        break;
    }
}

// Refuels without a key press if the saved auto refuel state exists, the zone grants refuel access
// of at least 1 and the starport is open. A missing state, or one with id -1, means it was not
// asked for.
void KVZone::autoRefuel()
{
    KVEMapZoneModel* zone = getMapZone();
    CCGGameDb* db = getGameDb();
    if (zone == nullptr || db == nullptr) {
        return;
    }
    KVEGameStateModel* asked = db->readGameState(kAutoRefuelState);
    if (asked == nullptr || asked->getId() == -1 || refuelAccess() < 1 || isStarportClosed()) {
        return;
    }
    KVEZoneShipResultModel* offer = refuelStatus(-1);
    // The offer is the same kind the refuel key asks for, and it is taken up just when it is
    // available; otherwise the landing goes on without a message.
    if (offer->getAvailable()) {
        refuelAction(offer);
    }
}
