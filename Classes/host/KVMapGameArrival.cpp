/*
 * Applies what the crew's traits and talents do on an arrival, selected by an action type. Traits
 * are walked one by one and change health, spirit, the zone or the trait itself through the region
 * map and the game database. For talents, one ready row is drawn at random, and it may bring a
 * contact through makeIntroduction or a rumour through talentLearnsRumor. Both methods find the
 * ship through shipFigure and share one random source, so adding or moving a draw changes the
 * results that follow it.
 */
#include <cstdio>
#include <string>

#include "host/KVMapGameActivity.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVRules.h"

namespace arrivaleffects {
namespace {

constexpr int kCrimsonPox = 180;
constexpr int kPoxRumorType = 15;
constexpr int kPoxSurvivalCause = 99;
constexpr int kTalentRumor = 3;
constexpr int kTalentContact = 4;

// d mod n.
int drawBelow(int n)
{
    // n must be above 0; the result runs from 0 to n - 1, so 3 + drawBelow(7) gives 3 to 9.
    return nextRandomValue() % n;
}

}  // namespace
}  // namespace arrivaleffects

// Needs a ship and a region map, and does nothing without them. The answer is -1 on each path, so
// a caller can't learn from it whether a trait acted.
int KVMapGameActivity::applyArrivalTraits(int actionType)
{
    using namespace arrivaleffects;
    KVMapShipSprite* figure = shipFigure();
    if (figure == nullptr || figure->getShip() == nullptr || regionMap == nullptr) {
        return -1;
    }
    sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*m_gameDb, actionType, figure->getShip()->getId());
    if (traits == nullptr || traits->count() == 0) {
        return -1;
    }
    for (sg::SGObject* object : *traits) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(object);
        if (trait == nullptr) {
            continue;
        }
        const int who = trait->getGameCharacterId();
        switch (trait->getTraitId()) {
        case 23:
            regionMap->gainCrewSpirit(who, 5 + drawBelow(5), false);
            break;
        case 24:
            regionMap->gainCrewSpirit(who, 3 + drawBelow(3), false);
            break;
        case 28:
            regionMap->damageCrewHealth(who, 3 + drawBelow(3), true);
            break;
        case 29:
            // Health and spirit take separate draws, so one arrival may cost 3 health and 9
            // spirit.
            regionMap->damageCrewHealth(who, 3 + drawBelow(7), true);
            regionMap->loseCrewSpirit(who, 3 + drawBelow(7));
            break;
        case 30:
            regionMap->loseCrewSpirit(who, 1 + drawBelow(4));
            break;
        case 33:
            regionMap->damageCrewHealth(who, 3 + drawBelow(7), true);
            break;
        case kCrimsonPox:
            // Two chances in turn: 4 in 100 to spread to the zone, then, if that draw misses, 8 in
            // 100 to be rid of the trait, which is 0.96 x 0.08 or about 7.7 in 100 overall. A hit
            // on the first draw uses up the arrival even when the checks below stop the spread.
            if (drawBelow(100) < 4) {
                KVEMapZoneModel* zone = gamedb::readMapZone(*m_gameDb, regionMap->getCurrentZoneId());
                // In orbit there is no zone to spread to.
                if (zone == nullptr || zone->getId() == -1) {
                    break;
                }
                KVERumorZoneModel* existing = gamedb::readRumorZoneByZone(*m_gameDb, zone->getId());
                // A zone that already has a rumour row, of whatever type, is not given this one.
                if (existing != nullptr && existing->getId() != -1) {
                    break;
                }
                const int turn = currentTurn();
                KVERumorZoneModel* rumor = KVERumorZoneModel::create();
                rumor->setMapZoneId(zone->getId());
                rumor->setRumorType(kPoxRumorType);
                rumor->setTurnStarted(turn);
                const int d2 = drawBelow(200);
                const int d3 = drawBelow(500);
                // The rumour ends 252 to 950 turns after it starts: on turn 1000 with draws of 40
                // and 300 it ends on turn 1592.
                rumor->setTurnEnding(turn + 252 + d2 + d3);
                // Known from the start, so the random rumour draw for unknown zones has no need to
                // reveal it.
                rumor->setCharacterKnows(1);
                gamedb::insertRumorZone(*m_gameDb, rumor);
                gamedb::deleteGameZoneEconByMapZone(*m_gameDb, zone->getId());
            } else if (drawBelow(100) < 8) {
                KVEGameCharacterModel* member = figure->getCrewMember(who);
                // The new trait has to be gained before the old one is deleted; if none is given,
                // the character keeps the trait it has.
                if (member == nullptr ||
                    regionMap->gainNewTrait(member, kPoxSurvivalCause, false) == nullptr) {
                    break;
                }
                gamedb::deleteGameCharacterTrait(*m_gameDb, trait->getId());
                // The member in memory still holds the old list, so traits are read again after
                // the delete, and equipment and effects are then worked out afresh.
                member->setTraits(gamedb::readGameCharacterTraits(*m_gameDb, member->getGameCharacterId()));
                loadCrewEquipment(member, m_dataDb);
                sumCrewEffects(member, m_dataDb);
                sg::SGArray* effects = gamedb::readCharacterTraitEffects(*m_gameDb, member->getId());
                if (effects != nullptr) {
                    for (sg::SGObject* item : *effects) {
                        if (auto* effect = dynamic_cast<KVEEffectModel*>(item)) {
                            member->addCharacterEffect(effect);
                        }
                    }
                }
            }
            break;
        default:
            break;
        }
    }
    return -1;
}

int KVMapGameActivity::applyArrivalTalent(int actionType, int factionId)
{
    using namespace arrivaleffects;
    KVMapShipSprite* figure = shipFigure();
    // With no ship the query runs with ship id -1.
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
    const int turn = currentTurn();
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*m_gameDb, turn, actionType, shipId);
    if (talent == nullptr || talent->getId() == -1) {
        return -1;
    }
    bool used = false;
    if (talent->getResultType() == kTalentContact) {
        // Zone -1 makes the choice go by faction, and a factionId of -1 widens it to a random one.
        KVEGameContactModel* contact = makeIntroduction(factionId, -1, false);
        if (contact != nullptr) {
            std::string text;
            text = formatText("Gained new Contact: %s, a %s %s.", contact->getDisplayName().c_str(),
                              factionName(contact->getFactionId()), contact->getTitle().c_str());
            KVEShipsLogModel* entry = KVEShipsLogModel::createTalentEntry(
                turn, talent, text, m_dataDb->readJobConfigName(talent->getJobType(), false));
            if (regionMap != nullptr) {
                regionMap->addLogEntry(entry, true);
            }
            used = true;
        }
    } else if (talent->getResultType() == kTalentRumor) {
        used = talentLearnsRumor(talent, turn);
    }
    // The turn is stamped on the talent if it found something; a search that came up empty leaves
    // it unstamped.
    if (used) {
        gamedb::updateGameTalentUsedTurn(*m_gameDb, turn, talent->getGameTalentId());
    }
    // The 1 to 5 xp do not depend on used: a talent that found nothing, or whose result type has
    // no branch here, still earns them, and its type is still returned.
    const int xp = 1 + drawBelow(5);
    if (regionMap != nullptr) {
        regionMap->awardCrewXp(talent->getGameCharacterId(), xp);
    }
    return talent->getResultType();
}
