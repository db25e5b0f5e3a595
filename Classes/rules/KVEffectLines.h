#pragma once

namespace sg {
class SGArray;
}

// What a conflict or a rumour means for play, one line per effect: new
// autoreleased arrays of KVEGenericListItem (id 0, the sentence, the icon),
// empty for an unknown type.
sg::SGArray* conflictPropertyLines(int conflictType);
sg::SGArray* zoneRumorPropertyLines(int rumorType);
sg::SGArray* planetRumorPropertyLines(int rumorType);
sg::SGArray* quadrantRumorPropertyLines(int rumorType);

// Names, icons and texts of the effects of ship-weapon hits.
const char* weaponEffectName(int effect);
const char* weaponEffectIcon(int effect);
const char* weaponEffectText(int effect);
