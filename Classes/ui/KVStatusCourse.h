#pragma once

#include <string>

namespace sg {
class SGNode;
}
class KVMapOverlayDelegate;
class KVRegionMap;

// The course the status panels plot: the region map builds the route to a
// world of a quadrant (or the quadrant alone) from the ship's quadrant and
// sets the waypoint, or sets off at once; the panels then point the host at
// the place or go back to the region map.
namespace statuscourse {

// Where a panel sits: over the region map, the galactic map, another host
// (the Ship Status scene, the orbit, a landing zone) or on a contact's offers.
constexpr int kOverRegionMap = 1;
constexpr int kOverGalacticMap = 2;
constexpr int kOverOtherHost = 4;
constexpr int kOnOffers = 7;

constexpr const char* kNoRoute = "No hyperwarp route leads there, Captain. No course was set.";

// What plot answers when asked to set off for the world the ship already
// lies at (landed in one of its zones, in its orbit): no course of length 0
// is flown, which would charge its fuel and turns and lift the ship off.
constexpr int kAlreadyThere = 0;
constexpr const char* kAlreadyThereText = "We are already there, Captain.";

// The quadrants on the route counting the ship's own (1: the same quadrant),
// with the waypoint set (navigate: the ship sets off). -1 when no route was
// found: then the stored course stays as it was and nothing is set. With
// navigate, kAlreadyThere when the ship lies at the world: nothing is set.
int plot(KVRegionMap* map, int quadrantId, int worldId, bool navigate);
// Whether the ship lies at that world of its own quadrant.
bool shipIsAt(KVRegionMap* map, int quadrantId, int worldId);
// The same to a landing zone, the waypoint set without setting off; -1 when
// no route leads there (or the zone is unknown), with the course untouched.
int plotToZone(KVRegionMap* map, int mapZoneId);

// After a navigate: the host is told the overlay closed and the list that
// holds the panel leaves the region map (host kind 1), or the scene stack
// goes back to the region map; without a delegate nothing closes.
void returnToMap(sg::SGNode* panel, KVMapOverlayDelegate* delegate, int hostKind);

// The host map centred on a world's tile, or focused on a quadrant; nothing
// without a delegate or a world row.
void centreOnWorld(KVRegionMap* map, KVMapOverlayDelegate* delegate, int regionId, int worldId);
void focusQuadrant(KVMapOverlayDelegate* delegate, int quadrantId);

// A panel's pair of course or accept buttons on the bar of their own width
// (456 by 58) rather than one across the panel; returns the pair's node.
sg::SGNode* fitCourseBar(sg::SGNode* pair);

}  // namespace statuscourse
