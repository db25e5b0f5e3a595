/*
 * Opens the exchange for the hub, always at tier 0, or as a contact's black market at the tier
 * given, choosing between the sell and buy screens. Only the black market way adds the screen to a
 * parent here.
 */
#include "trade/KVZoneExchangeOpeners.h"

#include "db/gamedb/Cargo.h"
#include "host/KVRegionMap.h"
#include "models/ship/KVEGameShipModel.h"
#include "state/KVMapShipSprite.h"
#include "trade/KVZoneExchangeBuy.h"
#include "trade/KVZoneExchangeSell.h"

namespace exchangeopen {


KVZoneExchangeBase* openForHub(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int kind)
{
    if (kind == KVZoneExchangeBase::kHubSellKind) {
        return KVZoneExchangeSell::open(zoneDelegate, regionMap, 0);
    }
    return KVZoneExchangeBuy::open(zoneDelegate, regionMap, 0, 1);
}

KVZoneExchangeBase* openBlackMarket(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int tier,
                                    sg::SGNode* contactScreen, KVZoneExchangeBase::ContactEvent event)
{
    if (regionMap == nullptr || contactScreen == nullptr) {
        return nullptr;
    }
    KVMapShipSprite* figure = regionMap->getShipFigure();
    CCGGameDb* db = regionMap->getGameDb();
    // A missing figure, ship or database counts as an empty hold and so leads to the buy screen.
    const int cargo = figure != nullptr && figure->getGameShip() != nullptr && db != nullptr
                          ? gamedb::sumShipCargoCount(*db, figure->getGameShip()->getId())
                          : 0;
    KVZoneExchangeBase* screen = nullptr;
    if (cargo > 0) {
        screen = KVZoneExchangeSell::create(zoneDelegate, regionMap, tier);
        if (screen != nullptr) {
            // The event is moved in one branch or the other, so it is handed over once. The
            // contact is set before the panel is built.
            screen->setContactScreen(contactScreen, std::move(event));
            screen->buildTablePanel();
            screen->setFilterMode(1);
            screen->sortBy(-1, false);
        }
    } else {
        auto* buy = KVZoneExchangeBuy::create(zoneDelegate, regionMap, tier);
        if (buy != nullptr) {
            buy->setContactScreen(contactScreen, std::move(event));
            // Repeats the steps of KVZoneExchangeBuy::open by hand, because that call leaves no
            // room to set the contact first.
            buy->setMarketMode(1);
            buy->buildTablePanel();
            buy->refreshTable(1);
        }
        screen = buy;
    }
    if (screen != nullptr) {
        contactScreen->addChild(screen, KVZoneExchangeBase::kContactZOrder);
    }
    return screen;
}

}  // namespace exchangeopen
