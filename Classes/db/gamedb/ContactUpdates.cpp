// Writing contacts back: the whole row, influence over a faction, region,
// planet or zone, personal reputation, and the removal of a contact.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "models/world/KVEGameContactModel.h"

namespace {

// What a failed mission costs in the contact's regard.
constexpr int kFailedMissionRepLoss = 10;

}  // namespace

int gamedb::updateGameContact(CCGGameDb& db, KVEGameContactModel* contact)
{
    return gamedb::preparedChange(
        db.stmtUpdateGameContact, contact->getContactId(), contact->getFactionId(), contact->getInfluenceScore(),
        contact->getInfluenceScoreMax(), contact->getMapZoneId(), contact->getContactRep(),
        contact->getCharacterKnows(), contact->getCharacterWanted(), contact->getContactUsedTurn(),
        contact->getMissionGoalId(), contact->getMissionGoalType(), contact->getStoryContactId(),
        contact->getIsStarred(), contact->getContactUsedTurnAlt(), contact->getFaceId(), contact->getId());
}

// The faction-wide change has no cap: a stored value above 100 stays until
// the row is written again (readers still show at most 100).
int gamedb::updateGameContactInfluenceByFaction(CCGGameDb& db, int factionId, int amount)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameContact set influenceScore=influenceScore+%d WHERE factionId = %d;", amount,
                             factionId);
}

int gamedb::updateGameContactInfluenceByRegion(CCGGameDb& db, int regionId, int amount)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(
        *db.getDb(),
        "UPDATE GameContact set influenceScore = MIN(100,influenceScore+%d) WHERE _id IN (SELECT GameContact._id "
        "FROM GameContact INNER JOIN map.MapZone ON map.MapZone._id= GameContact.mapZoneId INNER JOIN "
        "map.MapPlanet ON map.MapZone.planetId = map.MapPlanet._id WHERE map.MapPlanet.regionId = %d);",
        amount, regionId);
}

int gamedb::updateGameContactInfluenceByPlanet(CCGGameDb& db, int planetId, int amount)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(
        *db.getDb(),
        "UPDATE GameContact set influenceScore = MIN(100,influenceScore+%d) WHERE _id IN (SELECT GameContact._id "
        "FROM GameContact INNER JOIN map.MapZone ON map.MapZone._id= GameContact.mapZoneId WHERE "
        "map.MapZone.planetId = %d);",
        amount, planetId);
}

int gamedb::updateGameContactInfluenceByZone(CCGGameDb& db, int zoneId, int amount)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(),
                             "UPDATE GameContact set influenceScore = MIN(100,influenceScore+%d) WHERE mapZoneId = %d;",
                             amount, zoneId);
}

int gamedb::removeGameContactRep(CCGGameDb& db, int contactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameContact set contactRep = contactRep - %d WHERE _id = %d;",
                             kFailedMissionRepLoss, contactId);
}

// The links both ways and the row, all of it or nothing. The contact's
// traits and scheduled blocks stay: every read of them is keyed by a live
// contact's id, and a removed id is never given again.
int gamedb::deleteGameContact(CCGGameDb& db, int contactId)
{
    return gamedb::runUnderSavepoint(*db.getDb(), "deleteGameContact", [&] {
        int removed =
            gamedb::runChange(*db.getDb(), "DELETE FROM GameContactLink WHERE gameContactId1 = %d;", contactId);
        removed += gamedb::runChange(*db.getDb(), "DELETE FROM GameContactLink WHERE gameContactId2 = %d;", contactId);
        removed += gamedb::runChange(*db.getDb(), "DELETE FROM GameContact WHERE _id = %d;", contactId);
        return removed;
    });
}
