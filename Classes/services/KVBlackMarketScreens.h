#pragma once

#include <functional>

class KVLayer;
class KVRegionMap;
class KVZoneDelegate;

// Opens the black-market access screen for a contact who sells it, over the
// contact's screen: a new scene pushed through a 0.18 s fade, with touch
// dispatch off until it shows. The contact's screen is the sponsor: it hears
// through its screen hook (code, value) of the granted trading-house tier
// (1), of the Rep lost with the zone's faction (2), of the contact's
// Influence change (3) and of its Personal Rep lost (4). serviceLevel is
// the contact's black-market service level 1..5. False, with input left as
// it was, when the screen cannot be made.
bool openBlackMarketAccess(KVLayer* sponsorScreen, KVZoneDelegate* zoneDelegate, int contactId, int serviceLevel,
                           KVRegionMap* regionMap);

// Opens the exchange of a black-market trading house of the tier (1 to 4)
// over the contact's screen: the sell screen when the ship carries cargo,
// else the buy screen. The contact's screen hears the exchange's events
// through its screen hook, 12 when it closes. False when it cannot be made.
bool openBlackMarketExchange(KVLayer* contactScreen, KVZoneDelegate* zoneDelegate, int tier, KVRegionMap* regionMap);

// The shell registers the two screens' openers at start-up; without them
// both functions above open nothing and answer false.
using KVBlackMarketAccessOpener = std::function<bool(KVLayer*, KVZoneDelegate*, int, int, KVRegionMap*)>;
using KVBlackMarketExchangeOpener = std::function<bool(KVLayer*, KVZoneDelegate*, int, KVRegionMap*)>;
void setBlackMarketOpeners(KVBlackMarketAccessOpener access, KVBlackMarketExchangeOpener exchange);
