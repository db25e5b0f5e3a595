#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameContactModel;

// The contacts of the running game as the screens list them: each with the
// zone it lives in, that zone's planet and quadrant and the contact's kind.
// Each operation runs on the open save database it is given.
namespace gamedb {

// A contact model holds its influence within -10..100 and its highest
// influence never below it, whatever the row stores. The joined reads add
// the zone's name, planet (planetName, worldId), quadrant (quadName,
// quadId) and kind, and drop contacts missing any of them.
// The known contacts (characterKnows 1); the only read that fills zoneType.
sg::SGArray* readGameContacts(CCGGameDb& db);
// The contacts the captain has met: the known contacts as Known Contacts
// lists them, those still without a zone counted too, as the list gives
// each a zone before it lists them.
int countContactsMet(CCGGameDb& db);
// Contacts without a zone (mapZoneId -1), their own row only.
sg::SGArray* readGameContactsUnlinked(CCGGameDb& db);
// Contacts of the quadrant or planet known at least that far (0: all).
sg::SGArray* readGameContactsByQuadrant(CCGGameDb& db, int quadrantId, int lowestCharacterKnows);
sg::SGArray* readGameContactsByPlanet(CCGGameDb& db, int planetId, int lowestCharacterKnows);
// The known contacts of the faction.
sg::SGArray* readGameContactsByFaction(CCGGameDb& db, int factionId);
KVEGameContactModel* readGameContact(CCGGameDb& db, int contactId);
// The first contact with the story id, its own row only.
KVEGameContactModel* readGameContactByStoryId(CCGGameDb& db, int storyContactId);

}  // namespace gamedb
