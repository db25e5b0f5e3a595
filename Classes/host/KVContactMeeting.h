#pragma once

#include "db/gamedb/CCGGameDb.h"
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
    db.updateGameContact(contact);

    KVEMapZoneModel* zone = db.readMapZone(contact->getMapZoneId());
    KVEMapPlanetModel* planet = db.readMapPlanetById(zone->getPlanetId());
    KVEMapQuadrantModel* quadrant = db.readMapQuadrantByRegion(planet->getRegionId());
    contact->setName(zone->getName());
    contact->setPlanetName(planet->getName());
    contact->setQuadName(quadrant->getName());

    KVEGameScoreModel* score = db.readGameScore(kContactsLearnedScore);
    score->setScoreType(kContactsLearnedScore);
    score->setScoreValue(score->getScoreValue() + 1);
    db.saveGameScore(score);
    if (map != nullptr) {
        map->applyBlockCode(score);
    }
}

// One unknown contact of the kind (a static Contact row) made known, with the
// map's marks refreshed; null when none is left to learn.
inline KVEGameContactModel* learnOfKind(CCGGameDb& db, KVRegionMap* map, int contactKindId)
{
    KVEGameContactModel* contact = db.readGameContactRandomByType(contactKindId);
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
