// The hub's status overlays, its Consult, Crew and Galactic Map entries, and
// the hotkeys that reach every hub action and the quick services.
#include <string>

#include "cards/KVStatusOverlays.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "host/KVRegionMap.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "zone/KVZone.h"

namespace {

constexpr int kHubOverlayTag = 9992;
constexpr int kHubOverlayZ = 1000;

// A missing zone counts as not wilderness, so the quick service keys pass this test while the
// stash and expedition keys do nothing.
bool hubIsWilderness(KVZone* hub)
{
    KVEMapZoneModel* zone = hub->getMapZone();
    return zone != nullptr && zone->getZoneType() == kWildernessZoneType;
}

// A null record fails both casts and ends as not available, so callers need no null test of their
// own before they use the answer.
bool recordAvailable(sg::SGObject* record)
{
    if (auto* ship = dynamic_cast<KVEZoneShipResultModel*>(record)) {
        return ship->getAvailable();
    }
    if (auto* crew = dynamic_cast<KVEZoneCrewResultModel*>(record)) {
        return crew->getAvailable();
    }
    return false;
}

}  // namespace

// Puts one list over the hub. The overlay is made before the hub is changed, so a refusal costs
// the player just the hidden bark, the click and a notice; the hub's own parts stay visible.
void KVZone::openStatusList(int list)
{
    if (overlayOpen) {
        return;
    }
    if (barkBox != nullptr) {
        barkBox->hideBark();
    }
    playSoundEffect(kClickSound, false);
    sg::SGNode* overlay = statusoverlay::make(static_cast<statusoverlay::List>(list), regionMap, this);
    if (overlay == nullptr) {
        showNotice(statusoverlay::refusal(static_cast<statusoverlay::List>(list)));
        return;
    }
    // An open service is closed before the overlay goes in, so the two are not left open together.
    if (serviceOpen) {
        onServiceClosed();
    }
    addChild(overlay, kHubOverlayZ, kHubOverlayTag);
    // The cast gives the braced list one element type. Parts that do not exist are passed over.
    for (sg::SGNode* part : {static_cast<sg::SGNode*>(hud), mainLayer, overlayLayer, servicePanelNode}) {
        if (part != nullptr) {
            part->setVisible(false);
        }
    }
    hideMainMenuTrio();
    // From here until the flag is cleared, keyReleased and further calls to this method return at
    // once.
    overlayOpen = true;
    const auto kind = static_cast<statusoverlay::List>(list);
    // Contacts sets just the first flag, Missions sets both, and the other lists leave both as
    // they were.
    if (kind == statusoverlay::List::Contacts || kind == statusoverlay::List::Missions) {
        skipExitEffects = true;
    }
    if (kind == statusoverlay::List::Missions) {
        zonePanelLoaded = false;
    }
}

void KVZone::onMissionsButton(sg::SGObject*) { openStatusList(static_cast<int>(statusoverlay::List::Missions)); }
void KVZone::onPoliticsButton(sg::SGObject*) { openStatusList(static_cast<int>(statusoverlay::List::Politics)); }
void KVZone::onContactsButton(sg::SGObject*) { openStatusList(static_cast<int>(statusoverlay::List::Contacts)); }
void KVZone::onRumorsButton(sg::SGObject*) { openStatusList(static_cast<int>(statusoverlay::List::Rumors)); }
void KVZone::onAtlasButton(sg::SGObject*) { openStatusList(static_cast<int>(statusoverlay::List::Atlas)); }

// The marker is cleared even when there is no bark box to show advice. With a box, overlayOpen is
// raised so that the hotkeys wait as they do under a status list.
void KVZone::onConsultButton(sg::SGObject*)
{
    if (hud != nullptr && hud->hasConsultMarker()) {
        hud->setConsultMarker(false);
    }
    if (barkBox == nullptr) {
        return;
    }
    barkBox->hideBark();
    playSoundEffect(kClickSound, false);
    barkBox->showAdvice(kBarkBoxContext);
    overlayOpen = true;
}

void KVZone::onCrewButton(sg::SGObject*)
{
    playSoundEffect(kClickSound, false);
    sg::SGNode* manifest = KVCrewListMaker::create(regionMap);
    if (manifest == nullptr) {
        sg::SGLog("Error: the hub could not make the crew manifest");
        showNotice("The crew manifest is not available.");
        return;
    }
    // Input goes off after the manifest is known to exist; the failure path above therefore
    // returns with the hub still usable.
    setInputEnabled(false);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(manifest);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
}

// Works in two directions: if the quadrant map is already open, the hub's scene is popped to go
// back to it, otherwise the map is opened through KVStatusOpeners.
void KVZone::onGalacticMapButton(sg::SGObject*)
{
    if (barkBox != nullptr) {
        barkBox->hideBark();
    }
    playSoundEffect(kClickSound, false);
    if (regionMap != nullptr && regionMap->quadrantMapOpen) {
        setInputEnabled(false);
        sg::SGDirector::sharedDirector()->popSceneWithTransition(kPopFade);
        return;
    }
    // Input is off while the map opens and comes back on just in the failure branch, without which
    // the player would be stuck in a hub that ignores input.
    setInputEnabled(false);
    if (!KVStatusOpeners::open(KVStatusOpeners::Target::GalacticMap, regionMap)) {
        sg::SGLog("Error: the hub could not open the galactic map");
        setInputEnabled(true);
        showNotice("The galactic map is not available.");
    }
}

// Runs a quick service from the keyboard. The switch picks a status record, a refusal line and a
// menu handler for the action; the record then decides between the refusal and the service.
// Wilderness hubs and unlisted actions return without a message.
void KVZone::hotkeyQuickService(int action)
{
    if (hubIsWilderness(this)) {
        return;
    }
    sg::SGObject* record = nullptr;
    const char* message = "";
    sg::SEL_MenuHandler quick = nullptr;
    switch (action) {
    case 6016:
        record = refuelStatus(-1);
        message = "Could not refuel.";
        quick = menu_selector(KVZone::onQuickRefuel);
        break;
    case 6017:
        record = spiceLeaveStatus();
        message = "Could not spice.";
        quick = menu_selector(KVZone::onQuickSpiceLeave);
        break;
    case 6039:
        record = repairStatus();
        message = "Could not repair.";
        quick = menu_selector(KVZone::onQuickRepair);
        break;
    case 6038:
        record = doctorStatus();
        message = "Could not doctor.";
        quick = menu_selector(KVZone::onQuickDoctor);
        break;
    case 6037:
        record = wagesStatus();
        message = "Could not pay.";
        quick = menu_selector(KVZone::onQuickPayWages);
        break;
    default: return;
    }
    if (!recordAvailable(record)) {
        showMessageLine(message);
        return;
    }
    // Refuel takes its record directly. The static cast relies on refuelStatus giving a ship
    // result, the type autoRefuel also receives from it.
    if (action == 6016) {
        hotkeyRefuel(static_cast<KVEZoneShipResultModel*>(record));
        return;
    }
    // The quick actions read their record from the pressed item; the key
    // hands them one that carries the fresh record.
    sg::SGMenuItemSprite* carrier = sg::SGMenuItemSprite::create(sg::SGSprite::create(), nullptr, nullptr, nullptr);
    carrier->setUserObject(record);
    // The flag is true just for the length of the handler call, so it must be lowered straight
    // after, or a later press would count as a key.
    quickServiceByKey = true;
    (this->*quick)(carrier);
    quickServiceByKey = false;
}

// Turns a key into a hub action through the region map's key table. While an overlay is open
// nothing runs, the base layer's handler included.
void KVZone::keyReleased(int keyCode)
{
    if (overlayOpen) {
        return;
    }
    KVLayer::keyReleased(keyCode);
    // Without a region map the action is 0, which matches no case below.
    const int action = regionMap != nullptr ? regionMap->keyActionOf(keyCode) : 0;
    switch (action) {
    case 6002: onMissionsButton(this); break;
    case 6003: onPoliticsButton(this); break;
    case 6004: onContactsButton(this); break;
    case 6005: onRumorsButton(this); break;
    case 6006: onAtlasButton(this); break;
    case 6007: onGalacticMapButton(this); break;
    case 6008: onCrewButton(this); break;
    case 6009:
        if (hud != nullptr) {
            hud->openCargoList();
        }
        break;
    case 6010: toggleBookmark(this); break;
    case 6011: onStatusButton(this); break;
    case 6016:
    case 6017:
    case 6037:
    case 6038:
    case 6039: hotkeyQuickService(action); break;
    case 6018: openExchange(this); break;
    case 6019:
        // The stash and expedition keys work in wilderness alone, the reverse of the quick
        // services, which return there.
        if (hubIsWilderness(this)) {
            openStash(this);
        }
        break;
    case 6020:
        if (hubIsWilderness(this)) {
            startExpedition(this);
        }
        break;
    case 6040: onAllTasks(this); break;
    case 6044: returnToQuadrant(); break;
    default: break;
    }
}
