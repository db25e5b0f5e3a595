#pragma once

namespace sg {
class SGArray;
class SGNode;
}  // namespace sg
class KVNewGameProfileDelegate;

// The two pickers the captain profile screen lays over itself besides the
// map list. Each returns the picker (autoreleased, not yet added) with the
// delegate set and the current choice shown, or null when it cannot be made.

// The starting factions of the chosen map (KVEMapFactionModel rows with their
// quadrant, planet and zone counts); selectedIndex is the chosen faction's
// row, -1 for none.
sg::SGNode* createStartingFactionPicker(KVNewGameProfileDelegate* delegate, sg::SGArray* factions, int selectedIndex);
// The difficulty list, opened on the level.
sg::SGNode* createDifficultyPicker(KVNewGameProfileDelegate* delegate, int level);
