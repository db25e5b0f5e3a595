/*
 * Hands the running game's handles to a screen and carries out two game actions: learning a rumour
 * and making a contact known. Each action picks a row at random from the game database, marks it
 * known there, and gives back an object that describes it. The rumour methods fill a generic
 * record whose value 3 stays -1 when nothing was learned, while an introduction answers null
 * instead. borrowFrom, or the setters it calls, must have supplied the game database before either
 * action runs, since that handle is dereferenced without a check.
 */
#include "host/KVMapGameActivity.h"

#include <cstdio>

#include "base/SGArray.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "host/KVContactMeeting.h"
#include "host/KVRegionMap.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVRules.h"
#include "models/KVEGenericTableItem.h"

namespace {

// These numbers serve twice: as the roller's keys in learnRumor and as value 2 of the record, from
// which a reader can tell the kind of rumour.
constexpr int kRumorZone = 1;
constexpr int kRumorPlanet = 2;
constexpr int kRumorQuadrant = 3;
// The faction no introduction is drawn from.
constexpr int kIntroductionExcludedFaction = 9;
// The log entry of an introduction.
constexpr int kIntroductionLogEntry = 13;

}  // namespace

// Goes through the virtual setters, so a screen that overrides one sees the handle arrive. The map
// must not be null. The pointers are taken once, so if the map later switches to other game data
// this has to be called again. The data database comes as its own argument and is not asked of the
// map.
void KVMapGameActivity::borrowFrom(KVRegionMap* map, CCGDataDb* data)
{
    setGameDb(map->getGameDb());
    setCoreDb(map->getCoreDb());
    setDataDb(data);
    setActiveGame(map->getActiveGame());
    setGameData(map->getGameData());
    setRegionMap(map);
}

// Shared by learnRumor and learnSystemRumor, which differ here in the pool drawn from. The caller
// must have set value 3 to -1 beforehand, because the early return hands the record back untouched
// and that -1 is what says "none".
KVEGenericTableItem* KVMapGameActivity::learnPlanetRumor(KVEGenericTableItem* record, bool orbitalOnly)
{
    KVERumorPlanetModel* rumor =
        orbitalOnly ? gamedb::readRumorPlanetOrbitalRandom(*m_gameDb) : gamedb::readRumorPlanetRandom(*m_gameDb);
    if (rumor == nullptr || rumor->getId() == -1) {
        return record;
    }
    rumor->setCharacterKnows(1);
    // The row is marked through the map planet's id, not the rumour's own id.
    gamedb::updateRumorPlanetToKnown(*m_gameDb, rumor->getMapPlanetId());
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*m_gameDb, rumor->getMapPlanetId());
    record->setTitle(planetRumorTitle(rumor->getRumorType(), planet->getName()));
    record->setBody("Learned a System Rumor");
    record->setDetail(planetRumorText(rumor->getRumorType(), planet->getName()));
    record->setValue2(kRumorPlanet);
    record->setValue3(rumor->getRumorType());
    // The style field carries the turn the rumour started, not a look; the quadrant and zone
    // branches below do the same.
    record->setStyle(rumor->getTurnStarted());
    return record;
}

KVEGenericTableItem* KVMapGameActivity::learnRumor()
{
    KVEGenericTableItem* record = KVEGenericTableItem::create();
    record->setValue3(-1);
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    // A kind enters the draw if it still has an unknown rumour, and then with weight 100 whatever
    // its number: one quadrant rumour against twenty zone rumours is still 100 to 100. Leaving out
    // the empty kinds keeps the roll from landing on one with nothing to teach.
    if (gamedb::countRumorQuadrantUnknown(*m_gameDb) > 0) {
        roller->setWeight(kRumorQuadrant, 100);
    }
    if (gamedb::countRumorPlanetUnknown(*m_gameDb) > 0) {
        roller->setWeight(kRumorPlanet, 100);
    }
    if (gamedb::countRumorZoneUnknown(*m_gameDb) > 0) {
        roller->setWeight(kRumorZone, 100);
    }
    if (roller->count() == 0) {
        return record;
    }
    char title[512];
    switch (roller->roll()) {
        case kRumorQuadrant: {
            KVERumorQuadrantModel* rumor = gamedb::readRumorQuadrantRandom(*m_gameDb);
            if (rumor == nullptr || rumor->getId() == -1) {
                return record;
            }
            rumor->setCharacterKnows(1);
            gamedb::updateRumorQuadrantToKnown(*m_gameDb, rumor->getRegionId());
            KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(*m_gameDb, rumor->getRegionId());
            std::snprintf(title, sizeof title, "%s in %s", quadrantRumorName(rumor->getRumorType()),
                          quadrant->getName().c_str());
            record->setTitle(title);
            record->setBody("Learned a Quadrant Rumor");
            record->setDetail(quadrantRumorText(rumor->getRumorType(), quadrant->getName()));
            record->setValue2(kRumorQuadrant);
            record->setValue3(rumor->getRumorType());
            record->setStyle(rumor->getTurnStarted());
            return record;
        }
        case kRumorPlanet:
            return learnPlanetRumor(record, false);
        // Stands for kRumorZone, the one key left once the other two have their own cases.
        default: {
            KVERumorZoneModel* rumor = gamedb::readRumorZoneRandom(*m_gameDb);
            if (rumor == nullptr || rumor->getId() == -1) {
                return record;
            }
            rumor->setCharacterKnows(1);
            gamedb::updateRumorZoneToKnown(*m_gameDb, rumor->getMapZoneId());
            KVEMapZoneModel* zone = gamedb::readMapZone(*m_gameDb, rumor->getMapZoneId());
            std::snprintf(title, sizeof title, "%s at %s", zoneRumorName(rumor->getRumorType()),
                          zone->getName().c_str());
            record->setTitle(title);
            record->setBody("Learned a Zone Rumor");
            record->setDetail(zoneRumorText(rumor->getRumorType(), zone->getName()));
            record->setValue2(kRumorZone);
            record->setValue3(rumor->getRumorType());
            record->setStyle(rumor->getTurnStarted());
            return record;
        }
    }
}

KVEGenericTableItem* KVMapGameActivity::learnSystemRumor()
{
    KVEGenericTableItem* record = KVEGenericTableItem::create();
    record->setValue3(-1);
    if (gamedb::countRumorPlanetUnknownOrbital(*m_gameDb) <= 0) {
        return record;
    }
    return learnPlanetRumor(record, true);
}

// The zone decides the way of choosing. With zone -1 the contact comes from a faction, drawn at
// random if that is -1 too; with a zone given, wildZone picks from the wild zone query and ignores
// the zone's number. Faction 9 is kept out of the random draw alone: a caller that passes 9 itself
// gets a contact of that faction.
KVEGameContactModel* KVMapGameActivity::makeIntroduction(int factionId, int zoneId, bool wildZone)
{
    KVEGameContactModel* contact = nullptr;
    if (zoneId == -1) {
        int faction = factionId;
        if (faction == -1) {
            sg::SGArray* factions = gamedb::readMapFactions(*m_gameDb, kIntroductionExcludedFaction);
            auto* pick = factions->count() > 0 ? static_cast<KVEMapFactionModel*>(factions->randomObject()) : nullptr;
            if (pick == nullptr) {
                return nullptr;
            }
            faction = pick->getId();
        }
        contact = gamedb::readGameContactRandomByFaction(*m_gameDb, faction, 0);
    } else if (wildZone) {
        contact = gamedb::readGameContactRandomFromWildZone(*m_gameDb);
    } else {
        contact = gamedb::readGameContactRandomByZone(*m_gameDb, zoneId);
    }
    // A model with id -1 counts as no row, just like null. Returning here, before meet and the log
    // insert, is what keeps a failed search from leaving traces.
    if (contact == nullptr || contact->getId() == -1) {
        return nullptr;
    }
    contactmeeting::meet(*m_gameDb, regionMap, contact);

    char text[1024];
    // Built after meet has run, so the influence and rep printed are those the contact object
    // holds once the meeting is done. Text beyond the buffer is cut off.
    std::snprintf(text, sizeof text,
                  "We have made an introduction to %s of %s, who resides on %s, holding %d Influence and %d "
                  "Personal Rep.",
                  contact->getFullName().c_str(), factionShortName(contact->getFactionId()), contact->getName().c_str(),
                  contact->getInfluenceScore(), contact->getContactRep());
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    // Without a region map the introduction still counts: it is logged under region 0 and the map
    // marks are left alone.
    KVERegionModel* region = regionMap != nullptr ? regionMap->getRegion() : nullptr;
    entry->setRegionId(region != nullptr ? region->getId() : 0);
    entry->setEntryTypeId(kIntroductionLogEntry);
    entry->setGameTurn(m_gameData != nullptr ? m_gameData->getTurn() : 0);
    entry->setLogEntry(text);
    gamedb::insertCaptainsLog(*m_gameDb, entry);
    if (regionMap != nullptr) {
        regionMap->refreshMapMarks();
    }
    return contact;
}
