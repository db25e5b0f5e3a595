#pragma once

#include <string>

class KVEMapZoneModel;
class KVMissionFactory;

// Small helpers that every branch of the procedural builder uses.

// A leg the map cannot serve ends the build; the factory rolls it back.
void requireLeg(bool appended);

// The route's zone at the index (0 for the first leg).
KVEMapZoneModel* routeZoneAt(KVMissionFactory* factory, int index);

// Writes one GameMissionItem of the mission under construction: it works for
// the offering contact's faction against the mission's rival.
void insertMissionItem(KVMissionFactory* factory, int itemType, int legal, const std::string& name,
                       const std::string& desc);

// A profession's name by the index mission texts use: professions counted
// from 0 (0 Bounty Hunter, 1 Smuggler, 2 Pirate, 4 Merchant, 6 Spy), one
// below the crew's job types.
const char* missionProfessionName(int index);

// The pronoun forms of a person that a mission invents, from one coin flip.
struct KVMissionPronouns {
    const char* him;
    const char* he;
    const char* his;
    const char* His;
    const char* himself;
};
KVMissionPronouns missionPronouns(bool female);
