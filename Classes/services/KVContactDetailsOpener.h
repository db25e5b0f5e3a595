#pragma once

#include <functional>

namespace sg {
class SGNode;
}
class KVRegionMap;
class KVZoneDelegate;

// How the zone hub opens a contact's details screen without knowing its
// class: the contacts' screens register the maker at start-up.
class KVContactDetailsOpener {
public:
    static constexpr float kPushFade = 0.17f;

    // The screen's layer for the GameContact row, ready to be put alone into
    // a scene; null when it cannot be made (no such contact).
    using Maker = std::function<sg::SGNode*(KVZoneDelegate* zone, KVRegionMap* map, int contactId)>;
    static void setMaker(Maker maker);
    // Makes the screen and pushes it in a new scene with the 0.17 s fade
    // through black; false when nothing was pushed.
    static bool push(KVZoneDelegate* zone, KVRegionMap* map, int contactId);
};
