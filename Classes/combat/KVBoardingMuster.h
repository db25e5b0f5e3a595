#pragma once

#include <vector>

class CCGGameDb;
class KVEGameCharacterModel;
namespace sg {
class SGDictionary;
}

// One defender of a boarded ship and the station (0 to 3) it holds.
struct KVBoardingDefender {
    KVEGameCharacterModel* member = nullptr;
    int slot = 0;
};

// The defenders a boarded ship's crew sends against the boarders, in the
// order they take their stations: the members on duty by their preferred
// station (worked out from their combat talents, read from the save, and
// their arms), each at its own station first, then a station of the same
// half, then the nearest from behind; the stations still free go to members
// drawn from the whole crew. A crew of fewer than four fills what it can.
std::vector<KVBoardingDefender> musterBoardingDefenders(CCGGameDb& db, sg::SGDictionary* crew);
