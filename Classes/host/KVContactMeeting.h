#pragma once

#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/Zones.h"
#include "host/KVRegionMap.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"

// A contact the captain has just come to know, however it happened.
namespace contactmeeting {

// The score counting the contacts the captain has learned of.
constexpr int kContactsLearnedScore = 10;

// Marks the contact known and writes it, fills its zone, planet and quadrant
// names, and counts it among the contacts learned, with the awards that
// count brings.
inline void meet(CCGGameDb& db, KVRegionMap* map, KVEGameContactModel* contact)
{
    contact->setCharacterKnows(1);
    gamedb::updateGameContact(db, contact);

    KVEMapZoneModel* zone = gamedb::readMapZone(db, contact->getMapZoneId());
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(db, zone->getPlanetId());
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(db, planet->getRegionId());
    contact->setName(zone->getName());
    contact->setPlanetName(planet->getName());
    contact->setQuadName(quadrant->getName());

    KVEGameScoreModel* score = gamedb::readGameScore(db, kContactsLearnedScore);
    score->setScoreType(kContactsLearnedScore);
    score->setScoreValue(score->getScoreValue() + 1);
    gamedb::saveGameScore(db, score);
    if (map != nullptr) {
        map->applyBlockCode(score);
    }
}

// One unknown contact of the kind (a static Contact row) made known, with the
// map's marks refreshed; null when none is left to learn.
inline KVEGameContactModel* learnOfKind(CCGGameDb& db, KVRegionMap* map, int contactKindId)
{
    KVEGameContactModel* contact = gamedb::readGameContactRandomByType(db, contactKindId);
    if (contact == nullptr || contact->getId() == -1) {
        return nullptr;
    }
    meet(db, map, contact);
    if (map != nullptr) {
        map->refreshMapMarks();
    }
    return contact;
}

}  // namespace contactmeeting
