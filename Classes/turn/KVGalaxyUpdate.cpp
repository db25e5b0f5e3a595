// The galaxy's own life, one small step per update, and the zone rumours
// that start, spread the Crimson Pox and end with their influence changes.
#include "base/SGArray.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVPanelText.h"
#include "turn/KVGalaxyRules.h"
#include "turn/KVTurnProcessor.h"

namespace {

// When a rumour of type 15 expires during phase 3, updateZoneRumors replaces it with one of type
// 16 in the same zone.
constexpr int kZoneRumorFirstInfections = 15;
constexpr int kZoneRumorOutbreak = 16;
constexpr int kWildernessZoneType = 9;

enum class ZoneInfluenceLine { Gained, Lost, LostMuch, GainedMuch };

// The sign of the delta and the wording are chosen together, since the log text is picked by the
// line alone and never checked against the number. With a delta of 0 the line is a filler that is
// not used.
struct ZoneRumorInfluence {
    int delta;
    ZoneInfluenceLine line;
};

std::string zoneInfluenceText(ZoneInfluenceLine line, const char* faction, const char* zone, const char* rumor)
{
    switch (line) {
    case ZoneInfluenceLine::Gained: return panelText("%s Contacts on %s have gained Influence from a %s.", faction, zone, rumor);
    case ZoneInfluenceLine::Lost: return panelText("%s Contacts on %s have lost Influence from a %s.", faction, zone, rumor);
    case ZoneInfluenceLine::LostMuch:
        return panelText("%s Contacts on %s have lost much Influence from a %s.", faction, zone, rumor);
    case ZoneInfluenceLine::GainedMuch:
        return panelText("%s Contacts on %s have gained much Influence from a %s.", faction, zone, rumor);
    }
    // Reached only by a value outside the four enumerators; each of those returns from the switch.
    return std::string();
}

// The influence change of the zone's contacts when a rumour of the type
// ends; a delta of 0 changes nothing.
ZoneRumorInfluence zoneRumorEndInfluence(int type)
{
    // The amounts are rolled anew on each call, so the caller keeps one result for both the update
    // and the log line. The "much" lines double a roll: for type 7, a roll of 7 gives -14. Types
    // 1, 5, 8, 10 to 14 and 22 fall to the default.
    switch (type) {
    case 2:
    case 17: return {rollHalfToFull(16), ZoneInfluenceLine::Gained};
    case 3:
    case 4: return {-rollHalfToFull(10), ZoneInfluenceLine::Lost};
    case 6: return {-rollHalfToFull(15), ZoneInfluenceLine::Lost};
    case 7:
    case 20: return {-2 * rollHalfToFull(10), ZoneInfluenceLine::LostMuch};
    case 9:
    case 18:
    case 19:
    case 21: return {2 * rollHalfToFull(18), ZoneInfluenceLine::GainedMuch};
    case 15:
    case 16: return {-rollHalfToFull(20), ZoneInfluenceLine::Lost};
    default: return {0, ZoneInfluenceLine::Gained};
    }
}

bool zoneProducesMedicine(CCGGameDb& db, int zoneType)
{
    sg::SGArray* goods = gamedb::readResourcesByResources(db, zoneType);
    // A null or short list counts as a weight of 0, so a zone type without these entries makes no
    // medicine. The index is a place in the list, not a resource id, so the result depends on the
    // order in which the query returns its rows.
    auto valueAt = [goods](unsigned int index) {
        if (goods == nullptr || index >= goods->count()) {
            return 0.0;
        }
        return static_cast<double>(static_cast<KVEResourcesByResourceModel*>(goods->objectAtIndex(index))->getEconWeight());
    };
    return valueAt(26) > 0.0 || valueAt(42) > 0.0;
}

}  // namespace

// Works in layers, each overriding the one before: base weights, then the phase, then, outside the
// wilderness, limits from the turn and the zone. It draws nothing and reads no database, so the
// same arguments give the same weights. The zone must not be null. phase4Reached matters only in
// the wilderness branch, and medicine only outside it.
KVEWeightedRoller* buildZoneRumorRoller(const KVEMapZoneModel* zone, int phase, bool phase4Reached, int turn,
                                        bool medicine)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    // The two branches share no types: the wilderness uses 10 to 14 and 22, other zones 1 to 9 and
    // 15 to 21.
    if (zone->getZoneType() == kWildernessZoneType) {
        for (int type = 10; type <= 14; ++type) {
            roller->setWeight(type, 20);
        }
        if (phase4Reached) {
            roller->setWeight(22, 10);
        }
        if (phase == 2) {
            roller->setWeight(11, 40);
        } else if (phase == 3 || phase == 8) {
            roller->setWeight(12, 60);
        } else if (phase == 4) {
            // With 10 and 14 switched off, types 11, 12 and 13 stay at 20 each against 80 for type
            // 22.
            roller->setWeight(13, 20);
            roller->setWeight(22, 80);
            roller->setWeight(10, 0);
            roller->setWeight(14, 0);
        }
    } else {
        for (int type = 1; type <= 9; ++type) {
            roller->setWeight(type, 20);
        }
        roller->setWeight(18, 15);
        roller->setWeight(19, 6);
        switch (phase) {
        case 1:
            roller->setWeight(5, 30);
            roller->setWeight(6, 0);
            roller->setWeight(4, 30);
            roller->setWeight(7, 30);
            break;
        case 2:
            roller->setWeight(8, 30);
            roller->setWeight(4, 30);
            roller->setWeight(7, 0);
            break;
        case 3:
        case 8:
            roller->setWeight(15, 60);
            roller->setWeight(16, 60);
            // Type 17 has no base weight, so it can come up only here, in phases 3 and 8, and only
            // in a zone that makes medicine.
            if (medicine) {
                roller->setWeight(17, 80);
            }
            roller->setWeight(7, 0);
            roller->setWeight(1, 40);
            roller->setWeight(18, 0);
            roller->setWeight(19, 0);
            break;
        case 4:
            roller->setWeight(7, 80);
            roller->setWeight(1, 80);
            roller->setWeight(18, 0);
            roller->setWeight(19, 0);
            break;
        case 9:
            roller->setWeight(8, 30);
            roller->setWeight(2, 30);
            roller->setWeight(9, 30);
            break;
        case 11:
            roller->setWeight(8, 30);
            roller->setWeight(20, 60);
            roller->setWeight(21, 60);
            roller->setWeight(9, 30);
            roller->setWeight(4, 20);
            roller->setWeight(7, 0);
            roller->setWeight(18, 0);
            break;
        case 12:
            roller->setWeight(20, 40);
            roller->setWeight(8, 30);
            roller->setWeight(4, 30);
            roller->setWeight(1, 30);
            roller->setWeight(3, 30);
            roller->setWeight(7, 0);
            roller->setWeight(18, 0);
            break;
        default: break;
        }
        // The turn outranks the phase for type 7: in phase 4 it weighs 0 on turn 899, 5 on turns
        // 900 to 2999, and its phase weight of 80 from turn 3000 on.
        if (turn < 900) {
            roller->setWeight(7, 0);
        } else if (turn < 3000) {
            roller->setWeight(7, 5);
        }
        // The zone's own limits come last so that no phase can bring a type back: phase 9 sets
        // type 9 to 30, but a starport rating of 2 still takes it to 0.
        if (zone->getStarportRating() < 3) {
            roller->setWeight(9, 0);
        }
        if (zone->getSpiceRating() <= 2) {
            roller->setWeight(18, 0);
        }
        if (zone->getFactionId() == 10) {
            roller->setWeight(21, 0);
            roller->setWeight(8, 0);
        }
    }
    return roller;
}

void KVTurnProcessor::updateGalaxy()
{
    // One draw picks the work for this call, so a given branch runs about once in five calls. An
    // expired rumour can therefore outlive its ending turn until its branch is drawn again and
    // picks it.
    switch (randomBelow(5)) {
    case 0: updateZoneRumors(); break;
    case 1: updatePlanetRumors(); break;
    case 2: updateQuadrantRumors(); break;
    case 3: updateFactionConflicts(); break;
    default:
        updateWarrants();
        updateContactLife();
        break;
    }
}

// Handles at most one zone per call: it ends one expired rumour and returns, or else tries to
// start one. The new row is written last, after the checks that can give up.
void KVTurnProcessor::updateZoneRumors()
{
    CCGGameDb* db = m_host.turnGameDb();
    const int turn = currentTurn();
    KVERumorZoneModel* ended = gamedb::readRumorZoneRandomExpired(*db, turn);
    if (ended != nullptr && ended->getId() != -1) {
        const int type = ended->getRumorType();
        // The phase is read when the rumour expires, not when it began. Outside phase 3, type 15
        // ends like the others.
        if (type == kZoneRumorFirstInfections && getStoryPhase() == 3) {
            gamedb::deleteRumorZone(*db, ended->getId());
            writeSystemLog(panelText("The %s on %s has exploded into a full-blown Crimson Pox Outbreak.",
                                      zoneRumorName(kZoneRumorFirstInfections), ended->getName().c_str()),
                           7, ended->getRegionId());
            KVERumorZoneModel* outbreak = KVERumorZoneModel::create();
            outbreak->setMapZoneId(ended->getMapZoneId());
            outbreak->setRumorType(kZoneRumorOutbreak);
            outbreak->setTurnStarted(turn);
            const int longer = randomBelow(200);
            // The outbreak lasts 502 to 1200 turns: begun on turn 1000, it ends between turns 1502
            // and 2200.
            outbreak->setTurnEnding(turn + 502 + longer + randomBelow(500));
            // An outbreak starts with this flag at 1, as the log has just told of it; a fresh
            // rumour below starts at 0.
            outbreak->setCharacterKnows(1);
            gamedb::insertRumorZone(*db, outbreak);
            // The zone's stored economy is dropped whenever its rumour ends, changes or starts, so
            // that figures from before the change do not stay in use.
            gamedb::deleteGameZoneEconByMapZone(*db, ended->getMapZoneId());
        } else {
            gamedb::deleteRumorZone(*db, ended->getId());
            gamedb::deleteGameZoneEconByMapZone(*db, ended->getMapZoneId());
            writeSystemLog(panelText("The %s on %s Rumor has ended.", zoneRumorName(type), ended->getName().c_str()),
                           1, ended->getRegionId());
        }
        // Uses the type that expired. A first infection that became an outbreak thus costs
        // influence now, and the outbreak costs it again when it ends.
        const ZoneRumorInfluence influence = zoneRumorEndInfluence(type);
        if (influence.delta != 0 &&
            gamedb::updateGameContactInfluenceByZone(*db, ended->getMapZoneId(), influence.delta) > 0) {
            writeSystemLog(zoneInfluenceText(influence.line, factionShortName(ended->getFactionId()),
                                             ended->getName().c_str(), zoneRumorName(type)),
                           1, ended->getRegionId());
        }
        return;
    }

    // Whole-number half: with 9 zones, no rumour starts while 4 or more are stored.
    if (gamedb::countRumorZoneAll(*db) >= gamedb::countMapZone(*db) / 2) {
        return;
    }
    KVEMapZoneModel* zone = gamedb::readMapZoneRandom(*db);
    if (zone == nullptr || zone->getId() == -1 || gamedb::countRumorZonesInZone(*db, zone->getId()) > 0) {
        return;
    }
    const bool wild = zone->getZoneType() == kWildernessZoneType;
    const int phase = getStoryPhase();
    // The goods are looked up just in the cases where buildZoneRumorRoller reads the flag. If
    // another phase there comes to use medicine, this condition must be widened too.
    const bool medicine = !wild && (phase == 3 || phase == 8) && zoneProducesMedicine(*db, zone->getZoneType());
    KVEWeightedRoller* roller = buildZoneRumorRoller(zone, phase, wild && hasReachedStoryPhase(4), turn, medicine);
    KVERumorZoneModel* rumor = KVERumorZoneModel::create();
    rumor->setMapZoneId(zone->getId());
    rumor->setRumorType(roller->roll());
    rumor->setTurnStarted(turn);
    // A separate statement keeps the two random draws in a fixed order, which a single sum would
    // not.
    const int longer = randomBelow(200);
    rumor->setTurnEnding(turn + 301 + longer + rollHalfToFull(500));
    rumor->setCharacterKnows(0);
    gamedb::insertRumorZone(*db, rumor);
    gamedb::deleteGameZoneEconByMapZone(*db, zone->getId());
}
