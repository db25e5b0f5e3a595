#pragma once

#include <string>

namespace sg {
class SGDictionary;
}
class KV2CoreDb;

// A fight's speed, kept in the profile (the ship fight's option 20, the crew
// fight's 19; 1 fast).
namespace combatspeed {

// Stores the speed as one step of the profile into the options entry of the
// key (made when the options lack it). True when it stood. False when the
// profile refused it: the entry is then as the profile holds it, and told is
// the text of the box that says so, with the profile's reason.
bool store(KV2CoreDb& profile, sg::SGDictionary* options, int key, int value, std::string* told);

}  // namespace combatspeed
