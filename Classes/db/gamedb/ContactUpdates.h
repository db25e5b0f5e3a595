#pragma once

class CCGGameDb;
class KVEGameContactModel;

// Writing contacts back: the whole row, influence over a faction, region,
// planet or zone, personal reputation, and the removal of a contact.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Writes every column but createdTurn and displayName; the rows changed.
int updateGameContact(CCGGameDb& db, KVEGameContactModel* contact);
// Adds the amount (negative: a loss) to the influence of the contacts of
// the faction (no bound), or of a region, planet or zone (at most 100).
int updateGameContactInfluenceByFaction(CCGGameDb& db, int factionId, int amount);
int updateGameContactInfluenceByRegion(CCGGameDb& db, int regionId, int amount);
int updateGameContactInfluenceByPlanet(CCGGameDb& db, int planetId, int amount);
int updateGameContactInfluenceByZone(CCGGameDb& db, int zoneId, int amount);
// Lowers the captain's reputation with the contact by 10.
int removeGameContactRep(CCGGameDb& db, int contactId);
// Removes the contact with its links both ways, all or nothing; its traits
// and scheduled story blocks are left. Returns the rows removed.
int deleteGameContact(CCGGameDb& db, int contactId);

}  // namespace gamedb
