/*
 * Opens the list of a contact's mission offers on top of the contact's screen. The function that
 * does so is private to this code and is reached through the opener that
 * registerMissionOfferScreens sets, so registration has to come before the first use.
 */
#include "app/KVShellScreens.h"
#include "services/KVMissionOfferScreens.h"

#include "extensions/SGScale9Sprite.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "offers/KVZoneContactMissionOffer.h"

namespace {

sg::SGLayer* showMissionOffers(KVLayer* contactScreen, KVMapOverlayDelegate* contactOverlay, int contactId,
                               KVRegionMap* host, KVMissionSource* zone)
{
    if (contactScreen == nullptr) {
        return nullptr;
    }
    // Input stays off while the list is built; each way out from here on has to turn it on again.
    contactScreen->setInputEnabled(false);
    KVZoneContactMissionOffer* offers = KVZoneContactMissionOffer::create(contactId, host);
    if (offers == nullptr) {
        contactScreen->setInputEnabled(true);
        return nullptr;
    }
    offers->setOverlayDelegate(contactOverlay);
    offers->setTag(KVZoneContactMissionOffer::kScreenTag);
    offers->setZoneDelegate(zone);
    offers->setContactDetails(contactScreen);

    // A full-screen item under the list swallows the touches meant for the
    // screen below it.
    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    // The menu item needs a separate node for its normal and its selected image, since a node can
    // have only one parent.
    auto makeShade = [&size]() {
        auto* shade = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png");
        shade->setContentSize(size);
        shade->setOpacity(212);
        return shade;
    };
    // Without a target or selector a touch on the item does nothing.
    auto* backdrop = sg::SGMenuItemSprite::create(makeShade(), makeShade(), nullptr, nullptr);
    sg::SGMenu* catcher = sg::SGMenu::create(backdrop, nullptr);
    catcher->setPosition(sg::SGPoint(size.width / 2.0f, size.height / 2.0f));
    offers->addChild(catcher, -1);

    contactScreen->addChild(offers, 102);
    if (host != nullptr) {
        host->refreshMapMarks();
    }
    contactScreen->setInputEnabled(true);
    return offers;
}

}  // namespace

void registerMissionOfferScreens() { setMissionOffersOpener(showMissionOffers); }
