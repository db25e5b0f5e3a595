#pragma once

#include <functional>
#include <string>

namespace sg {
class SGNode;
}
class KVMapOverlayDelegate;
class KVRegionMap;

// The half-screen status lists that the hub and the card-draw screens open
// over themselves (host kind 4), made through the maker the status screens
// register at start-up. A list that is not made is refused: the caller
// tells the player and stays as it was.
namespace statusoverlay {

enum class List { Missions, Politics, Contacts, Rumors, Atlas };

using Maker = std::function<sg::SGNode*(List list, KVRegionMap* map, KVMapOverlayDelegate* owner)>;
void setMaker(Maker maker);
// The list, told to report its closing to the owner; null while no maker is
// registered.
sg::SGNode* make(List list, KVRegionMap* map, KVMapOverlayDelegate* owner);
// The notice of a list that was not made, with the fault logged.
std::string refusal(List list);

}  // namespace statusoverlay
