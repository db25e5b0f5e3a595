/*
 * Fills in the fields common to both kinds of record first and then settles the subject: a random
 * conflict read for the planet's faction, or that faction itself when none is found.
 */
#include "cards/KVIntelRecord.h"

#include "db/gamedb/Conflicts.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "rules/KVRandom.h"

KVIntelRecord drawIntelRecord(CCGGameDb* db, KVEMapPlanetModel* planet, int turn, int recordCount)
{
    const int planetFaction = planet != nullptr ? planet->getFactionId() : 0;
    KVIntelRecord found;
    found.record = KVEGameRecordModel::create();
    found.record->setTurnCreated(turn);
    found.record->setRecordCount(recordCount);
    found.record->setPlanetId(planet != nullptr ? planet->getId() : 0);
    KVEGameConflictModel* conflict = gamedb::readGameConflictRandomByFaction(*db, planetFaction);
    // An id of -1 counts as no conflict, like null.
    if (conflict == nullptr || conflict->getId() == -1) {
        found.record->setFactionId(planetFaction);
        found.record->setConflictId(0);
        found.side = planetFaction;
        return found;
    }
    found.conflict = conflict;
    found.record->setConflictId(conflict->getId());
    // One toss sets both fields, so side and other come from opposite ends of the conflict.
    const bool first = coinFlip();
    found.side = first ? conflict->getFactionId() : conflict->getFactionId2();
    found.other = first ? conflict->getFactionId2() : conflict->getFactionId();
    found.record->setFactionId(found.side);
    return found;
}
