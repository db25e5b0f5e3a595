#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameContactModel;

// Contacts drawn at random for introductions, links, trade and warrants,
// the contacts of one zone, and counts of contacts. The draws are the
// database's own random order: they neither use nor advance the game's
// generator.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Picks are drawn in the database's own random order (the game's
// generator is neither used nor advanced); each model carries the kind's
// columns, not the place's. No candidate gives _id -1.
// An unknown contact of the kind.
KVEGameContactModel* readGameContactRandomByType(CCGGameDb& db, int contactKindId);
// A contact of the faction known at most that far.
KVEGameContactModel* readGameContactRandomByFaction(CCGGameDb& db, int factionId, int highestCharacterKnows);
// An unknown contact of the zone.
KVEGameContactModel* readGameContactRandomByZone(CCGGameDb& db, int zoneId);
// Any contact, with the kind's baseInfluence.
KVEGameContactModel* readGameContactRandom(CCGGameDb& db);
// A contact that may swear a warrant: influence 10 or more, reputation
// below -20, no warrant taken up yet, a kind with power; with baseInfluence.
KVEGameContactModel* readGameContactEnemyRandom(CCGGameDb& db);
// An unknown contact living in a wilderness zone.
KVEGameContactModel* readGameContactRandomFromWildZone(CCGGameDb& db);
int countGameContactsKnownInZone(CCGGameDb& db, int zoneId);
// Known contacts with the story id.
int countGameContactsByStoryId(CCGGameDb& db, int storyContactId);
sg::SGArray* readGameContactsKnownInZone(CCGGameDb& db, int zoneId);
// Contacts of the kind in the zone, known or not.
int countGameContactsByZoneByType(CCGGameDb& db, int zoneId, int contactKindId);
// Every contact of the zone (-1: those without a zone), known or not.
sg::SGArray* readGameContactsByZone(CCGGameDb& db, int zoneId);

}  // namespace gamedb
