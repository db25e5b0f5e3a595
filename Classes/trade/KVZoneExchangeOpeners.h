#pragma once

#include "trade/KVZoneExchangeBase.h"

// The ways into the exchange, for the shell to hand to the screens that open
// it without their knowing its classes.
namespace exchangeopen {

// The hub's exchange: kind 10 the sell screen, anything else the buy
// screen's Purchase Cargo tab. Null when the screen cannot be made.
KVZoneExchangeBase* openForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int kind);
// A contact's black market of tier 1 to 4: the sell screen when the ship
// carries cargo, else the buy screen, added over the contact screen; the
// contact screen hears event 12 when it closes.
KVZoneExchangeBase* openBlackMarket(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int tier,
                                    sg::SGNode* contactScreen, KVZoneExchangeBase::ContactEvent event);

}  // namespace exchangeopen
