// The openers of the landed services: each runs its gates, then shows the
// service's screen over the hub, or refuses through an officer's line and
// sound 24. Screens of services not built yet are refused as closed.
#include <string>

#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Stash.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "hud/KVHudBarkBox.h"
#include "input/SGTouchDispatcher.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "services/KVContactDetailsOpener.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "zone/KVZone.h"

namespace {

// The shared refusal for a screen that could not be made. The child services, the expedition, the
// ship scenes and the mission steps all fall back on it, so they sound alike to the player.
constexpr const char* kNotHereYet = KVZone::kClosedServiceLine;

// A missing model and a model with id -1 both come back as 0, so the gates can compare one number
// and need no null test of their own.
int zoneRumorOf(KVZone* hub)
{
    KVERumorZoneModel* r = hub->getZoneRumor();
    return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0;
}

// Unlike the zone's own rumour, this one is tested only together with the orbital station zone
// type, so a planet's orbital trouble does not shut its other zones.
int planetRumorOf(KVZone* hub)
{
    KVERumorPlanetModel* r = hub->getPlanetRumor();
    return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0;
}

int zoneTypeOf(KVZone* hub)
{
    KVEMapZoneModel* z = hub->getMapZone();
    return z != nullptr ? z->getZoneType() : 0;
}

// fromItem separates a press on a button from a call made by other code. The openers with record
// rules run them only for a press. A button without a record gives null with fromItem true, and
// the caller then asks for a fresh status.
sg::SGObject* senderRecord(sg::SGObject* sender, bool* fromItem)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    *fromItem = item != nullptr;
    return item != nullptr ? item->getUserObject() : nullptr;
}

// The record rules: whether the opener goes on (true) or refuses with the
// record's description.
struct Gate {
    // Opens the service on its own in each rule; the other numbers matter only when this is false.
    bool available;
    int status;
    int cost;
    // Read by the refuel rule alone; a crew record has no such value and carries 0 here.
    int amount;
    std::string description;
};

// Brings ship and crew records into one shape, so the rules need not know which kind the button
// held. Null, or an object of another type, fails both casts and ends as a closed gate with an
// empty description.
Gate gateOf(sg::SGObject* record)
{
    if (auto* s = dynamic_cast<KVEZoneShipResultModel*>(record)) {
        return {s->getAvailable(), s->getAccessLevel(), s->getCost(), s->getAmount(), s->getDetailText()};
    }
    if (auto* c = dynamic_cast<KVEZoneCrewResultModel*>(record)) {
        return {c->getAvailable(), c->getAccessLevel(), c->getCost(), 0, c->getDetailText()};
    }
    return {false, 0, 0, 0, std::string()};
}

}  // namespace

// True means the refusal has already been spoken, so the caller must simply return. A closed
// starport counts in every zone type, while the two planet rumours count only on an orbital
// station.
bool KVZone::starportGatesRefuse()
{
    if (zoneRumorOf(this) == zonerumor::kStarportClosed) {
        refuse("All starport services are unavailable.");
        return true;
    }
    if (zoneTypeOf(this) == kOrbitalStationZoneType && planetRumorOf(this) == zonerumor::kOrbitalConstruction) {
        refuse("All starport services are unavailable during the Orbital Construction.");
        return true;
    }
    if (zoneTypeOf(this) == kOrbitalStationZoneType && planetRumorOf(this) == zonerumor::kOrbitalDisaster) {
        refuse("All starport services are unavailable in the aftermath of the Orbital Disaster.");
        return true;
    }
    return false;
}

// Works as a toggle: whatever is open is closed first, and a request for the service that was
// already recorded ends there. Any other code goes on to makeChildService. The bark and the
// backdrop change before that test, so a closing press touches them too.
void KVZone::openChildService(int code, int backdrop, int kind, int zOrder)
{
    if (barkBox != nullptr) {
        barkBox->hideBark();
    }
    // The crew services pass 0, which leaves the present picture behind them.
    if (backdrop > 0) {
        selectBackdrop(backdrop);
    }
    // Read before the close, so the test below compares with the service that was open, whatever
    // the close does to the field.
    const int before = currentService;
    if (serviceOpen) {
        onServiceClosed();
    }
    // The test uses currentService and not shownService. An exchange on show while the hub records
    // kNone is therefore made anew by its button, not closed.
    if (before == code) {
        currentService = zoneservice::kNone;
        playSoundEffect(kClickSound, false);
        return;
    }
    // A screen that cannot be made (or is not built yet) is refused as a
    // closed service: no code written, nothing shown.
    if (!makeChildService(code, kind, zOrder, false)) {
        refuse(kNotHereYet);
    }
}

// The state fields are written only once the screen exists, so a failed attempt leaves them as
// they were and returns false for the caller to deal with. Quietly drops the click, for a screen
// that is remade without a press.
bool KVZone::makeChildService(int code, int kind, int zOrder, bool quietly)
{
    // No touch reaches the hub or a half-made screen meanwhile; the
    // exchange and the stash are made with touch left on.
    const bool exchange = code == zoneservice::kExchange;
    sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher();
    if (!exchange && code != zoneservice::kStash) {
        touches->setDispatchEvents(false);
    }
    auto& makers = serviceMakerTable();
    auto found = makers.find(code);
    // A code without a maker and a maker that returns null end the same way, in the failure branch
    // below.
    sg::SGNode* screen = found != makers.end() ? found->second(this, kind) : nullptr;
    if (screen == nullptr) {
        // This return skips the end of the method, so touch has to be turned back on here, or the
        // hub would stay deaf after a refusal.
        touches->setDispatchEvents(true);
        return false;
    }
    if (!quietly) {
        playSoundEffect(kClickSound, false);
    }
    // currentService is what the toggle compares. shownService, the kind and the z order are kept
    // so that showOpenServiceAfresh can build the same screen again.
    currentService = code;
    shownService = code;
    currentServiceKind = kind;
    currentServiceZ = zOrder;
    screen->setPosition(sg::SGPoint(0, 0));
    // The crew services stand on the hub before it hears of them; the others
    // are announced first.
    const bool addedFirst = code == zoneservice::kDoctor || code == zoneservice::kSpiceLeave ||
                            code == zoneservice::kWages || code == zoneservice::kRecruit;
    if (addedFirst) {
        addChild(screen, zOrder);
        onServiceOpened(screen);
    } else {
        onServiceOpened(screen);
        addChild(screen, zOrder);
    }
    setTouchEnabled(true);
    // The dispatcher was never turned off for the exchange, so only the hub's own input is enabled
    // for it.
    if (exchange) {
        setInputEnabled(true);
    } else {
        touches->setDispatchEvents(true);
    }
    return true;
}

// Rebuilds the open screen in place by closing it and making it again, without sound or bark. It
// does nothing unless a service is open, its screen exists and its code is known.
void KVZone::showOpenServiceAfresh()
{
    if (!serviceOpen || openServiceScreen == nullptr || shownService == zoneservice::kNone) {
        return;
    }
    // Copied out before the close, because closing and making both work on these fields.
    const int code = shownService;
    const int recorded = currentService;
    const int kind = currentServiceKind;
    const int zOrder = currentServiceZ;
    onServiceClosed();
    // Made again, it stands as it stood: an exchange switched between Buy
    // and Sell stays one the hub records no service for.
    if (makeChildService(code, kind, zOrder, true)) {
        currentService = recorded;
    }
}

// These gates run for every caller, button or not. The wilderness returns without a word; the
// other gates each speak their own line, and only the first that applies is heard.
void KVZone::openExchange(sg::SGObject* sender)
{
    if (zoneTypeOf(this) == kWildernessZoneType) {
        return;
    }
    if (zoneRumorOf(this) == zonerumor::kTradeSuspended) {
        refuse("Political unrest has closed the Exchange.");
        return;
    }
    if (zoneTypeOf(this) == kOrbitalStationZoneType && planetRumorOf(this) == zonerumor::kOrbitalConstruction) {
        refuse("All trade is suspended during the Orbital Construction.");
        return;
    }
    if (zoneTypeOf(this) == kOrbitalStationZoneType && planetRumorOf(this) == zonerumor::kOrbitalDisaster) {
        refuse("All trade is suspended in the aftermath of the Orbital Disaster.");
        return;
    }
    if (isExchangeClosedByRep() == zoneaccess::kDenied) {
        refuse("Exchange access denied by hostile Faction officials as our Rep is below -20.");
        return;
    }
    bool fromItem = false;
    // A button may carry the kind as a number. No item, no number or a 0 leaves the choice to the
    // ship's cargo below.
    auto* kindObject = dynamic_cast<sg::SGInteger*>(senderRecord(sender, &fromItem));
    int kind = kindObject != nullptr ? kindObject->getValue() : 0;
    if (kind == 0) {
        KVMapShipSprite* figure = shipFigure();
        const int cargo = figure != nullptr && figure->getGameShip() != nullptr
                              ? gamedb::sumShipCargoCount(*getGameDb(), figure->getGameShip()->getId())
                              : 0;
        // A hold with 3 units gives 10; an empty hold, or no ship at all, gives 9.
        kind = cargo > 0 ? 10 : 9;
    }
    // Only 9 and 10 reach the maker: a button value of 4, for example, becomes 9.
    openChildService(zoneservice::kExchange, kZonePictureIndex, kind == 10 ? 10 : 9, kServiceScreenZ);
}

void KVZone::openSpiceHall(sg::SGObject*)
{
    openChildService(zoneservice::kSpiceHall, kZonePictureIndex, 0, kServiceScreenZ);
}

void KVZone::openRefuel(sg::SGObject* sender)
{
    bool fromItem = false;
    sg::SGObject* record = senderRecord(sender, &fromItem);
    if (fromItem) {
        if (starportGatesRefuse()) {
            return;
        }
        const Gate g = gateOf(record != nullptr ? record : refuelStatus(-1));
        // Without the available flag, a status of at least 1 is needed along with a cost or a zero
        // amount. Status 1, cost 0 and amount 5 is refused; the same with amount 0 opens, and so
        // does cost 40 with amount 5.
        const bool opens = g.available || (g.status >= 1 && (g.cost != 0 || g.amount == 0));
        if (!opens) {
            refuse(g.description);
            return;
        }
    }
    openChildService(zoneservice::kRefuel, kPadIndex, 1, kServiceScreenZ);
}

void KVZone::openRepair(sg::SGObject* sender)
{
    bool fromItem = false;
    sg::SGObject* record = senderRecord(sender, &fromItem);
    if (fromItem) {
        if (starportGatesRefuse()) {
            return;
        }
        const Gate g = gateOf(record != nullptr ? record : repairStatus());
        // Ships counted for this zone open the screen even when the record refuses. The count
        // stands last, so the database is asked only when the first two tests fail.
        const bool opens =
            g.available || (g.status >= 1 && g.cost != 0) || gamedb::countGameShip(*getGameDb(), zoneId) > 0;
        if (!opens) {
            refuse(g.description);
            return;
        }
    }
    openChildService(zoneservice::kRepair, kPadIndex, 2, kServiceScreenZ);
}

namespace {

// The amount plays no part here: status 2 with cost 0 is refused, status 2 with cost 150 opens
// even though available is false.
bool crewRuleOpens(const Gate& g) { return g.available || (g.status >= 1 && g.cost != 0); }

}  // namespace

// The starport gates are not asked for the crew services, so a closed starport does not shut them;
// only the record decides.
void KVZone::openClinic(sg::SGObject* sender)
{
    bool fromItem = false;
    sg::SGObject* record = senderRecord(sender, &fromItem);
    if (fromItem) {
        const Gate g = gateOf(record != nullptr ? record : doctorStatus());
        if (!crewRuleOpens(g)) {
            refuse(g.description);
            return;
        }
    }
    openChildService(zoneservice::kDoctor, 0, 0, kServiceScreenZ);
}

void KVZone::openSpiceLeave(sg::SGObject* sender)
{
    bool fromItem = false;
    sg::SGObject* record = senderRecord(sender, &fromItem);
    if (fromItem) {
        const Gate g = gateOf(record != nullptr ? record : spiceLeaveStatus());
        if (!crewRuleOpens(g)) {
            refuse(g.description);
            return;
        }
    }
    openChildService(zoneservice::kSpiceLeave, 0, 0, kServiceScreenZ);
}

void KVZone::openPayWages(sg::SGObject* sender)
{
    bool fromItem = false;
    sg::SGObject* record = senderRecord(sender, &fromItem);
    if (fromItem) {
        const Gate g = gateOf(record != nullptr ? record : wagesStatus());
        if (!crewRuleOpens(g)) {
            refuse(g.description);
            return;
        }
    }
    openChildService(zoneservice::kWages, 0, 0, kServiceScreenZ);
}

void KVZone::openRecruit(sg::SGObject* sender)
{
    bool fromItem = false;
    sg::SGObject* record = senderRecord(sender, &fromItem);
    if (fromItem) {
        const Gate g = gateOf(record != nullptr ? record : recruitStatus());
        // Stricter than the other crew services: a status and a cost do not help when available is
        // false.
        if (!g.available) {
            refuse(g.description);
            return;
        }
    }
    openChildService(zoneservice::kRecruit, 0, 0, kServiceScreenZ);
}

// Outside the wilderness the press is ignored in silence. The kind tells the screen whether cargo
// already lies here: 1 if so, 0 if not.
void KVZone::openStash(sg::SGObject*)
{
    if (zoneTypeOf(this) != kWildernessZoneType) {
        return;
    }
    openChildService(zoneservice::kStash, kZonePictureIndex,
                     gamedb::countStashCargoInZone(*getGameDb(), zoneId) > 0 ? 1 : 0, kStashZ);
}

void KVZone::startExpedition(sg::SGObject*)
{
    if (zoneTypeOf(this) != kWildernessZoneType) {
        return;
    }
    KVEGameZoneStateModel* state = getZoneState();
    // A missing state is treated like a surface with no runs left.
    if (state == nullptr || state->getExplorerRuns() < 1) {
        refuse("For the time being, we've scoured the surface and can find nothing more.");
        return;
    }
    KVMapShipSprite* figure = shipFigure();
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    // Five aboard are refused and six may go; a missing figure or crew list counts as too few.
    if (crew == nullptr || crew->count() < 6) {
        refuse("We lack the crew to both protect the ship and lead an expedition.");
        return;
    }
    if (zoneRumorOf(this) == zonerumor::kTreasureHunters) {
        refuse("This wilderness has been stripped barren and cannot be explored until it recovers.");
        return;
    }
    playSoundEffect(kClickSound, false);
    // The open service is closed while the hub is still the running scene, before openExpedition
    // pushes another over it.
    if (serviceOpen) {
        onServiceClosed();
    }
    openExpedition();
}

namespace {

// Pushes a service's own scene over the hub; false when its screen is not
// made (the caller refuses). From the push until the fade has ended no touch
// reaches the hub, its bar or an open panel (the director holds them).
bool pushServiceScene(KVZone* hub, int service)
{
    auto& makers = KVZone::serviceMakerTable();
    auto found = makers.find(service);
    sg::SGNode* screen = found != makers.end() ? found->second(hub, 0) : nullptr;
    if (screen == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(KVZone::kPushFade, scene));
    return true;
}

}  // namespace

// Checks neither crew nor zone, so callers must do that first. Clearing zonePanelLoaded makes the
// next showZonePanel read contacts and steps again, since the expedition may change them.
void KVZone::openExpedition()
{
    if (barkBox != nullptr) {
        barkBox->hideBark();
    }
    zonePanelLoaded = false;
    if (!pushServiceScene(this, kExpeditionScreen)) {
        refuse(kNotHereYet);
    }
}

// The common path of the three ship services, which get a scene of their own instead of a child of
// the hub. The status method is called only when the pressed button brought no record.
void KVZone::openShipScene(sg::SGObject* sender, int service, bool starportGates,
                           KVEZoneShipResultModel* (KVZone::*status)())
{
    bool fromItem = false;
    sg::SGObject* record = senderRecord(sender, &fromItem);
    if (fromItem) {
        if (starportGates && starportGatesRefuse()) {
            return;
        }
        const Gate g = gateOf(record != nullptr ? record : (this->*status)());
        if (!g.available) {
            refuse(g.description);
            return;
        }
    }
    if (barkBox != nullptr) {
        barkBox->hideBark();
    }
    if (!pushServiceScene(this, service)) {
        refuse(kNotHereYet);
        return;
    }
    // The click comes only after the push has worked, so a refusal is not preceded by it.
    playSoundEffect(kClickSound, false);
}

void KVZone::openUpgradeShip(sg::SGObject* sender)
{
    openShipScene(sender, zoneservice::kUpgradeShip, true, &KVZone::upgradeShipStatus);
}

void KVZone::openNewShip(sg::SGObject* sender)
{
    openShipScene(sender, zoneservice::kNewShip, false, &KVZone::newShipStatus);
}

void KVZone::openDryDock(sg::SGObject* sender)
{
    openShipScene(sender, zoneservice::kDryDock, false, &KVZone::dryDockStatus);
}

void KVZone::onContactButton(sg::SGObject* sender)
{
    bool fromItem = false;
    auto* contactId = dynamic_cast<sg::SGInteger*>(senderRecord(sender, &fromItem));
    if (!fromItem || contactId == nullptr) {
        return;
    }
    // Under civil unrest the visit asks first and may end in a street battle.
    visitContact(contactId->getValue());
}

void KVZone::onMissionStepButton(sg::SGObject* sender)
{
    setInputEnabled(false);
    if (barkBox != nullptr) {
        barkBox->hideBark();
    }
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (id == nullptr) {
        setInputEnabled(true);
        return;
    }
    CCGGameDb* db = getGameDb();
    KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*db, id->getValue());
    if (step == nullptr || step->getId() == -1) {
        setInputEnabled(true);
        return;
    }
    // A step an expedition found (18) but whose Mission Success was never
    // taken is made an expedition step again: the crew goes out to find it
    // anew, even when it is too small to go right now.
    if (step->getMissionActionId() == 18) {
        // Saved before the test for 17 below, so the same press runs on into the expedition
        // branch.
        step->setMissionActionId(17);
        if (!runService("mission_step", [&] { gamedb::updateGameMissionStep(*db, step); })) {
            return;
        }
    }
    // A surface expedition step is carried out as an expedition.
    if (step->getMissionActionId() == 17) {
        zonePanelLoaded = false;
        KVMapShipSprite* figure = shipFigure();
        sg::SGDictionary* crew = figure != nullptr ? figure->getCrewMembers() : nullptr;
        if (crew != nullptr && crew->count() >= 6) {
            playSoundEffect(kClickSound, false);
            if (serviceOpen) {
                onServiceClosed();
            }
            openExpedition();
        } else {
            refuse("We lack the crew to both protect the ship and lead an expedition.");
        }
        setInputEnabled(true);
        return;
    }
    playSoundEffect(kClickSound, false);
    // The step may change what the zone has to show, so the panel must read its contacts and steps
    // again when it next runs.
    zonePanelLoaded = false;
    // The step's screen goes over the hub in a scene of its own.
    sg::SGNode* run = KVOrbitScreens::makeMissionRun(zoneId, step->getId(), regionMap);
    if (run == nullptr) {
        refuse(kNotHereYet);
    } else {
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(run);
        sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPopFade, scene));
    }
    setInputEnabled(true);
}
