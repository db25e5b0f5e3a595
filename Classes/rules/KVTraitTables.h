#pragma once

#include <vector>

#include "rules/KVZoneFacts.h"

// The three traits a new character brings from where they come from: the
// first from the zone faction's table, the other two from a table built from
// the zone's ratings and type. A new captain never gets the entries that
// only recruits and prisoners may have.

// One roll of the faction's trait table.
int rollFactionTrait(int factionId, bool newCaptain);
// Three distinct trait ids [faction trait, second, third]; jobType is the new
// character's job type, or -1 when the caller does not know it.
std::vector<int> rollTraitIds(KVZoneFacts zone, bool newCaptain, int jobType);
