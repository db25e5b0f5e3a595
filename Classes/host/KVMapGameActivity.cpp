#include "host/KVMapGameActivity.h"

#include <cstdio>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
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

constexpr int kRumorZone = 1;
constexpr int kRumorPlanet = 2;
constexpr int kRumorQuadrant = 3;
// The faction no introduction is drawn from.
constexpr int kIntroductionExcludedFaction = 9;
// The log entry of an introduction.
constexpr int kIntroductionLogEntry = 13;

}  // namespace

void KVMapGameActivity::borrowFrom(KVRegionMap* map, CCGDataDb* data)
{
    setGameDb(map->getGameDb());
    setCoreDb(map->getCoreDb());
    setDataDb(data);
    setActiveGame(map->getActiveGame());
    setGameData(map->getGameData());
    setRegionMap(map);
}

KVEGenericTableItem* KVMapGameActivity::learnPlanetRumor(KVEGenericTableItem* record, bool orbitalOnly)
{
    KVERumorPlanetModel* rumor =
        orbitalOnly ? m_gameDb->readRumorPlanetOrbitalRandom() : m_gameDb->readRumorPlanetRandom();
    if (rumor == nullptr || rumor->getId() == -1) {
        return record;
    }
    rumor->setCharacterKnows(1);
    m_gameDb->updateRumorPlanetToKnown(rumor->getMapPlanetId());
    KVEMapPlanetModel* planet = m_gameDb->readMapPlanetById(rumor->getMapPlanetId());
    record->setTitle(planetRumorTitle(rumor->getRumorType(), planet->getName()));
    record->setBody("Learned a System Rumor");
    record->setDetail(planetRumorText(rumor->getRumorType(), planet->getName()));
    record->setValue2(kRumorPlanet);
    record->setValue3(rumor->getRumorType());
    record->setStyle(rumor->getTurnStarted());
    return record;
}

KVEGenericTableItem* KVMapGameActivity::learnRumor()
{
    KVEGenericTableItem* record = KVEGenericTableItem::create();
    record->setValue3(-1);
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    if (m_gameDb->countRumorQuadrantUnknown() > 0) {
        roller->setWeight(kRumorQuadrant, 100);
    }
    if (m_gameDb->countRumorPlanetUnknown() > 0) {
        roller->setWeight(kRumorPlanet, 100);
    }
    if (m_gameDb->countRumorZoneUnknown() > 0) {
        roller->setWeight(kRumorZone, 100);
    }
    if (roller->count() == 0) {
        return record;
    }
    char title[512];
    switch (roller->roll()) {
        case kRumorQuadrant: {
            KVERumorQuadrantModel* rumor = m_gameDb->readRumorQuadrantRandom();
            if (rumor == nullptr || rumor->getId() == -1) {
                return record;
            }
            rumor->setCharacterKnows(1);
            m_gameDb->updateRumorQuadrantToKnown(rumor->getRegionId());
            KVEMapQuadrantModel* quadrant = m_gameDb->readMapQuadrantByRegion(rumor->getRegionId());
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
        default: {
            KVERumorZoneModel* rumor = m_gameDb->readRumorZoneRandom();
            if (rumor == nullptr || rumor->getId() == -1) {
                return record;
            }
            rumor->setCharacterKnows(1);
            m_gameDb->updateRumorZoneToKnown(rumor->getMapZoneId());
            KVEMapZoneModel* zone = m_gameDb->readMapZone(rumor->getMapZoneId());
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
    if (m_gameDb->countRumorPlanetUnknownOrbital() <= 0) {
        return record;
    }
    return learnPlanetRumor(record, true);
}

KVEGameContactModel* KVMapGameActivity::makeIntroduction(int factionId, int zoneId, bool wildZone)
{
    KVEGameContactModel* contact = nullptr;
    if (zoneId == -1) {
        int faction = factionId;
        if (faction == -1) {
            sg::SGArray* factions = m_gameDb->readMapFactions(kIntroductionExcludedFaction);
            auto* pick = factions->count() > 0 ? static_cast<KVEMapFactionModel*>(factions->randomObject()) : nullptr;
            if (pick == nullptr) {
                return nullptr;
            }
            faction = pick->getId();
        }
        contact = m_gameDb->readGameContactRandomByFaction(faction, 0);
    } else if (wildZone) {
        contact = m_gameDb->readGameContactRandomFromWildZone();
    } else {
        contact = m_gameDb->readGameContactRandomByZone(zoneId);
    }
    if (contact == nullptr || contact->getId() == -1) {
        return nullptr;
    }
    contactmeeting::meet(*m_gameDb, regionMap, contact);

    char text[1024];
    std::snprintf(text, sizeof text,
                  "We have made an introduction to %s of %s, who resides on %s, holding %d Influence and %d "
                  "Personal Rep.",
                  contact->getFullName().c_str(), factionShortName(contact->getFactionId()), contact->getName().c_str(),
                  contact->getInfluenceScore(), contact->getContactRep());
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    KVERegionModel* region = regionMap != nullptr ? regionMap->getRegion() : nullptr;
    entry->setRegionId(region != nullptr ? region->getId() : 0);
    entry->setEntryTypeId(kIntroductionLogEntry);
    entry->setGameTurn(m_gameData != nullptr ? m_gameData->getTurn() : 0);
    entry->setLogEntry(text);
    m_gameDb->insertCaptainsLog(entry);
    if (regionMap != nullptr) {
        regionMap->refreshMapMarks();
    }
    return contact;
}
