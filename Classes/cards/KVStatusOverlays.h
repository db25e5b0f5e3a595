#pragma once

#include <functional>

namespace sg {
class SGNode;
}
class KVMapOverlayDelegate;
class KVRegionMap;

// The half-screen status lists that the hub and the card-draw screens open
// over themselves (host kind 4), made by the status screens once they
// register their maker. Until then no list is made: the caller logs it and
// stays as it was.
namespace statusoverlay {

enum class List { Missions, Politics, Contacts, Rumors, Atlas };

using Maker = std::function<sg::SGNode*(List list, KVRegionMap* map, KVMapOverlayDelegate* owner)>;
void setMaker(Maker maker);
// The list, told to report its closing to the owner; null while no maker is
// registered.
sg::SGNode* make(List list, KVRegionMap* map, KVMapOverlayDelegate* owner);

}  // namespace statusoverlay
