#pragma once

#include <functional>

namespace sg {
class SGLayer;
}
class KVLayer;
class KVMapOverlayDelegate;
class KVMissionSource;
class KVRegionMap;

// Lays a contact's mission offers over the contact screen: the list is the
// screen's child (z-order 102) above a dimming backdrop that keeps touches
// from the screen below. The contact screen hears through its screen hook
// (code 13) when the contact's offers change, and through its overlay part
// when the list closes. zone: the landed zone the offers start from (may be
// null). Null, with input left on, when the list cannot be made.
sg::SGLayer* openMissionOffers(KVLayer* contactScreen, KVMapOverlayDelegate* contactOverlay, int contactId,
                               KVRegionMap* host, KVMissionSource* zone);

// The shell registers the list's opener at start-up; without it the function
// above makes nothing.
using KVMissionOffersOpener =
    std::function<sg::SGLayer*(KVLayer*, KVMapOverlayDelegate*, int, KVRegionMap*, KVMissionSource*)>;
void setMissionOffersOpener(KVMissionOffersOpener opener);
