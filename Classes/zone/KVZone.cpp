/*
 * Runs the hub shown while the ship stands in a zone. The landing is checked, built and written in
 * init as one savepoint, and once the scene has faded in, playLandingEvents starts pending fights
 * or scheduled blocks. Service screens come from a shared table of makers and pass through
 * onServiceOpened and onServiceClosed, which keep the flags, the event list and the panels in
 * step. Quotes such as refuelStatus only describe a purchase; the matching action checks it again
 * and writes it through runService. Leaving the scene applies the departure effects, unless the
 * exit is marked as a mere detour.
 */
#include "zone/KVZone.h"

#include <algorithm>
#include <map>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGCreate.h"
#include "base/SGInteger.h"
#include "base/SGCallbackFailure.h"
#include "combat/KVCombatScreens.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVHudEventList.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "render/SGTextureCache.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVZoneRatings.h"
#include "rules/KVZoneTexts.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVSoundEffects.h"
#include "services/KVZoneHubOpener.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"
#include "turn/KVTurnProcessor.h"

namespace {

// The discount keys in the hub's field order.
constexpr std::array<int, 7> kDiscountKeys{32, 31, 33, 34, 35, 36, 40};
// The same key must be used to quote the fuel talent, to test whether the quote has lapsed and to
// forget it after the purchase.
constexpr int kFuelTalentAction = 117;


// Turns a discount key into the index shared by discounts and discountSources. Key 33 gives slot
// 2, and a key outside the list gives -1, which callers must test before indexing.
int discountSlot(int key)
{
    for (size_t i = 0; i < kDiscountKeys.size(); ++i) {
        if (kDiscountKeys[i] == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A null rumour and an empty row (id -1) both read as type 0, so callers compare types without
// testing the model first.
int rumorType(KVERumorZoneModel* rumor) { return rumor != nullptr && rumor->getId() != -1 ? rumor->getRumorType() : 0; }
int rumorType(KVERumorPlanetModel* rumor)
{
    return rumor != nullptr && rumor->getId() != -1 ? rumor->getRumorType() : 0;
}

}  // namespace

// ---- Making the hub ----

KVZone* KVZone::create(int zoneId, KVRegionMap* regionMap)
{
    // A landing the save refused goes on to its step's catch: the hub
    // half made goes first.
    return sg::createInitialised(new KVZone(), [&](KVZone* made) { return made->init(zoneId, regionMap); });
}

// The lambda captures nothing, so it can be registered before there is a hub or a map; both
// arguments arrive when a hub is asked for.
void KVZone::registerOpener()
{
    KVZoneHubOpener::setMaker([](int zoneId, KVRegionMap* map) -> sg::SGNode* { return KVZone::create(zoneId, map); });
}

// The table is a static inside the function, so it is built at the first call whatever the order
// of static initialisation. All hubs share it, and registrations outlast any one of them.
std::map<int, KVZone::ServiceScreenMaker>& KVZone::serviceMakerTable()
{
    static std::map<int, ServiceScreenMaker> makers;
    return makers;
}

// An empty maker erases the entry instead of being stored, which is why onEnterTransitionDidFinish
// can call the maker it finds without testing it.
void KVZone::setServiceScreenMaker(int service, ServiceScreenMaker maker)
{
    if (maker) {
        serviceMakerTable()[service] = std::move(maker);
    } else {
        serviceMakerTable().erase(service);
    }
}

KVZone::KVZone() = default;

// The cache holds textures by path, so the hub names the ones it brought in. zonePicturePath is
// still empty when init refused the landing before the backdrop was built, and then there is no
// key to drop.
KVZone::~KVZone()
{
    sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
    if (!zonePicturePath.empty()) {
        cache->removeTextureForKey(zonePicturePath.c_str());
    }
    cache->removeTextureForKey("planets/starport_top.jpg");
    // The crew's portrait layers that the hub's screens loaded go too.
    cache->removeTexturesContaining("characters/");
}

// Works in the order checks, layers, writes. Each return of false comes before the savepoint is
// opened, so a refused landing has no step to undo. Past that point a failure leaves by exception.
bool KVZone::init(int landedZoneId, KVRegionMap* map)
{
    if (map == nullptr || map->getGameDb() == nullptr || !KVLayer::init()) {
        return false;
    }
    CCGGameDb* db = map->getGameDb();
    // A zone or planet missing from the map refuses the landing.
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, landedZoneId);
    // A missing row can come back as null or as a model with id -1, so both are tested here and
    // for the planet below.
    if (zone == nullptr || zone->getId() == -1) {
        sg::SGLog("The landing zone %d is not on the map: the hub is not opened", landedZoneId);
        return false;
    }
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
    if (planet == nullptr || planet->getId() == -1) {
        sg::SGLog("The planet %d of landing zone %d is not on the map: the hub is not opened", zone->getPlanetId(),
                  landedZoneId);
        return false;
    }
    zoneId = landedZoneId;
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/zonebatch.plist");
    const sg::SGSize size = getContentSize();
    layerHeight = static_cast<int>(size.height);
    layerWidth = static_cast<int>(size.width);
    KVTurnProcessor* turns = map->getTurnProcessor();
    borrowFrom(map, turns != nullptr ? turns->host().turnDataDb() : nullptr);
    regionMap = map;

    // The row's presence is the flag: the bar counts as shrunk when the state exists, and the
    // value stored in it is not looked at.
    KVEGameStateModel* shrunk = db->readGameState(kShrunkState);
    tasksBarShrunk = shrunk != nullptr && shrunk->getId() != -1;

    mainLayer = sg::SGLayer::create();
    overlayLayer = sg::SGLayer::create();
    eventList = KVHudEventList::create(map);
    if (eventList != nullptr) {
        eventList->setPosition(sg::SGPoint(0, 0));
        overlayLayer->addChild(eventList, 101);
        layOutEventList();
        eventList->refresh();
    }
    contactsLayer = sg::SGLayer::create();
    ratingsLayer = sg::SGLayer::create();
    mainLayer->addChild(contactsLayer);
    mainLayer->addChild(ratingsLayer);

    // This must be read before setCurrentZoneId below overwrites the map's zone. It tells a real
    // arrival from the hub being made again in the same zone, and decides whether traits,
    // desertion and landing talents run at the end.
    newArrival = map->getCurrentZoneId() != zoneId;
    // The landing and all an arrival brings stand or fall as one step: a
    // write the save refuses leaves no landing, told where it was asked.
    KVESavepoint landing(*db->getDb(), "zone_landing");
    // The map holds the landing once the save does.
    db->deleteGameState(kLandedZoneState);
    // Deleting the old row first makes this a replacement, so the zone of an earlier landing does
    // not stay beside the new one.
    db->insertGameState(kLandedZoneState, zoneId);
    map->setCurrentZoneId(zoneId);
    setMapZone(zone);
    map->setLandedZone(zone);
    setMapPlanet(planet);
    setFactionRank(map->getCharacterRank(zone->getFactionId()));
    // The unpaid count is taken for the current turn and kept on the figure, where accessInput
    // reads it for the access rules.
    if (KVMapShipSprite* figure = shipFigure(); figure != nullptr && figure->getGameShip() != nullptr) {
        figure->setUnpaidCrewCount(gamedb::countShipCrewUnpaid(*db, figure->getGameShip()->getId(), currentTurn()));
    }

    backdropLayer = sg::SGLayer::create();
    addChild(backdropLayer, -2);
    addChild(mainLayer, 4);
    addChild(overlayLayer, 102);
    buildZoneBackdrop();
    backdropIndex = kZonePictureIndex;
    backdropLayer->getChildByTag(kBackdropTagBase + kZonePictureIndex)->setVisible(true);

    addMainMenuTrio(true, true, map->canReturnToOrbit(), menu_selector(KVZone::onStatusButton), menu_selector(KVZone::onBackButton),
                    kitAction(KitAction::ReturnToOrbit), map->keyLabels());

    // The rumour is marked as known before it is read, so the model the hub keeps shows the row as
    // the update left it.
    gamedb::updateRumorZoneToKnown(*db, zoneId);
    setZoneRumor(gamedb::readRumorZoneByZone(*db, zoneId));
    setPlanetRumor(gamedb::readRumorPlanetByPlanet(*db, planet->getId()));
    setQuadrantRumor(gamedb::readRumorQuadrantOfPlanet(*db, *planet));
    // The rank and the zone rumour must be set by now: a fresh roll of supplies takes the rank and
    // permit from one and the spice bonus from the other.
    loadZoneState();
    rollContagion();
    makeServicePanelNode();
    showZonePanel();
    // Trigger 15 goes with arriving, as 16 goes with leaving in onExitTransitionDidStart. Making
    // the hub again in the same zone skips the block, so one landing does not bring its effects
    // twice.
    if (newArrival) {
        applyArrivalTraits(15);
        runDesertion();
        applyLandingTalents();
    }
    autoRefuel();
    // Reached only when nothing above has thrown. It has to stay last, since a write placed after
    // it would no longer fall together with the landing.
    landing.releaseOrCommitted();
    return true;
}

KVMapShipSprite* KVZone::shipFigure() { return regionMap != nullptr ? regionMap->getShipFigure() : nullptr; }

int KVZone::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

// ---- Lifecycle ----

void KVZone::onEnter()
{
    KVLayer::onEnter();
    refreshServicePanel();
}

// Keys are switched on here and off again in onExitTransitionDidStart, so the hub does not act on
// them while a transition is running.
void KVZone::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    setTouchEnabled(true);
    // The call comes from an action 0.1 s later, so the rest of this method has finished before
    // playLandingEvents can push a combat or block scene over the hub.
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(0.1f),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVZone::playLandingEvents)),
                                     nullptr));
    showZonePanel();
    // The flag is cleared before anything else, so one setReturnAction(1) opens the stash on a
    // single entry.
    if (openStashOnEnter) {
        openStashOnEnter = false;
        selectBackdrop(kZonePictureIndex);
        // The open service has to be closed first: onServiceOpened overwrites openServiceScreen,
        // and the old screen would then stay on the hub with nothing left to remove it.
        if (serviceOpen) {
            onServiceClosed();
        }
        // Coming back from filling the stash always opens it, whatever was
        // open before, a little in from the left; the service code stays as
        // closing the last service left it.
        auto& makers = serviceMakerTable();
        const auto found = makers.find(zoneservice::kStash);
        // With no maker registered for the stash, or one that returns null, the hub simply comes
        // up with its zone panel.
        sg::SGNode* stash = found != makers.end() ? found->second(this, 1) : nullptr;
        if (stash != nullptr) {
            // As any service screen opening, it takes the crew's bark away
            // first: the bark box stands over the stash's tabs.
            if (barkBox != nullptr) {
                barkBox->hideBark();
            }
            stash->setPosition(sg::SGPoint(42, 0));
            onServiceOpened(stash);
            addChild(stash, kStashZ);
            setTouchEnabled(true);
        }
    }
    if (hud != nullptr) {
        hud->setVisible(true);
    }
    mainLayer->setVisible(true);
    overlayLayer->setVisible(true);
    if (servicePanelNode != nullptr) {
        servicePanelNode->setVisible(true);
    }
    // The atlas over the hub may have moved this zone's star.
    drawBookmarkStar();
    showMainMenuTrio();
}

void KVZone::onExitTransitionDidStart()
{
    // The program's end is no leaving of the zone: nothing written then
    // would be kept (the quit has committed already).
    if (!skipExitEffects && !sg::SGDirector::isPurgingDirector()) {
        CCGGameDb* db = getGameDb();
        try {
            KVEMapZoneModel* zone = getMapZone();
            // One body serves both branches below. The talent goes before the traits and gets
            // faction 0 when no zone is set.
            const auto effects = [&] {
                applyArrivalTalent(16, zone != nullptr ? zone->getFactionId() : 0);
                applyArrivalTraits(16);
            };
            CppSQLite3DB* save = db != nullptr ? db->getDb() : nullptr;
            // There are three cases. Without an open save the effects run directly; inside a
            // transaction they run under a savepoint, so they stand or fall together; in
            // auto-commit mode neither branch is taken and the effects are skipped.
            if (save == nullptr || !save->isOpen()) {
                effects();
            } else if (!save->isAutoCommit()) {
                gamedb::runUnderSavepoint(*save, "zone_leaving", effects);
            }
            // A save that lost its transaction goes back to its checkpoint:
            // a savepoint's release would commit the effects on their own.
        } catch (const std::exception& failure) {
            // Met while the screen leaves, outside any callback of the map's:
            // the running game's map takes it as it takes one met on it.
            if (!sg::SGTakeCallbackFailure(failure)) {
                sg::SGLog("Leaving the zone failed and its effects were undone: %s", failure.what());
            }
        }
    }
    // Cleared on every exit, so the mark set by onStatusButton covers one trip and the next exit
    // applies the effects again.
    skipExitEffects = false;
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

// The back key takes the same path as the button, so both close the same thing at the same moment.
void KVZone::keyBackClicked() { onBackButton(this); }

// Closes one level for each press: the overlay, then the open service, and only then the hub
// itself. Input goes off before the pop, so that a second press during the fade does not pop
// another scene.
void KVZone::onBackButton(sg::SGObject*)
{
    if (overlayOpen) {
        overlayDidClose();
    } else if (serviceOpen) {
        onServiceClosed();
    } else {
        setInputEnabled(false);
        sg::SGDirector::sharedDirector()->popSceneWithTransition(kPopFade);
    }
}

void KVZone::onStatusButton(sg::SGObject*)
{
    if (regionMap != nullptr) {
        // The ship's status is a detour and not a departure. The mark must be set before the scene
        // change starts, because onExitTransitionDidStart reads it.
        skipExitEffects = true;
        regionMap->openShipStatus();
    }
}

// Does nothing unless an overlay is recorded as open, so reporting the same close twice has no
// effect. It shows again the same parts that onEnterTransitionDidFinish shows.
void KVZone::overlayDidClose()
{
    if (!overlayOpen) {
        return;
    }
    overlayOpen = false;
    if (hud != nullptr) {
        hud->setVisible(true);
    }
    mainLayer->setVisible(true);
    overlayLayer->setVisible(true);
    if (servicePanelNode != nullptr) {
        servicePanelNode->setVisible(true);
    }
    // The atlas over the hub may have moved this zone's star.
    drawBookmarkStar();
    showMainMenuTrio();
}

void KVZone::overlayRefresh()
{
    redrawStatusLine();
    showZonePanel();
}

void KVZone::redrawStatusLine()
{
    // The bar rewrites only what its flags ask for: the names and the fuel
    // line, which a list or a service may have changed.
    if (hud != nullptr) {
        hud->setCaptainNameDirty(true);
        hud->setShipNameDirty(true);
        hud->setFuelDirty(true);
        hud->buildStatusLine();
    }
}

// ---- Callbacks ----

void KVZone::onServiceOpened(sg::SGNode* screen)
{
    setZonePanelShown(false);
    // The flag is set before the redraws below, as what they draw can depend on it: refuelStatus,
    // for one, gives the tab icon only while a service is open.
    serviceOpen = true;
    layOutEventList();
    if (eventList != nullptr) {
        eventList->setDirty(true);
        eventList->refresh();
    }
    // A null screen leaves the recorded one in place. The pointer kept here is the node that
    // onServiceClosed takes off its parent.
    if (screen != nullptr) {
        openServiceScreen = screen;
    }
    refreshServicePanel();
}

// A service screen's frame stands over the middle of the hub and leaves
// its edges in view: the zone panel's contact cards on the left and its
// rating block on the right would show beside the frame, cut off by it, so
// both keep out of sight while a service is open.
void KVZone::setZonePanelShown(bool shown)
{
    contactsLayer->setVisible(shown);
    ratingsLayer->setVisible(shown);
}

void KVZone::onServiceReplaced(sg::SGNode* screen, int kind)
{
    // The hub records no service open after the switch, but the screen is
    // still the service's: a key's step beneath it makes this one again.
    const int shown = shownService;
    // Closing removes the recorded screen and clears both service codes. So the shown code is
    // copied before it, and the new screen is recorded after it; the other way round, the new
    // screen would be the one removed.
    onServiceClosed();
    if (shown != zoneservice::kNone) {
        shownService = shown;
        currentServiceKind = kind;
    }
    onServiceOpened(screen);
}

void KVZone::onServiceClosed()
{
    serviceOpen = false;
    layOutEventList();
    setZonePanelShown(true);
    if (eventList != nullptr) {
        eventList->setDirty(true);
        eventList->refresh();
    }
    // The pointer is cleared with the removal, so closing again, or closing a service that
    // recorded no screen, does not touch a node that is gone.
    if (openServiceScreen != nullptr) {
        openServiceScreen->removeFromParentAndCleanup(true);
        openServiceScreen = nullptr;
    }
    // Both codes are cleared before the panels are drawn again. onServiceReplaced relies on
    // knowing this and puts shownService back itself.
    currentService = zoneservice::kNone;
    shownService = zoneservice::kNone;
    showZonePanel();
    refreshServicePanel();
}

void KVZone::refreshZoneHeader()
{
    KVEMapZoneModel* zone = getMapZone();
    if (hud != nullptr && zone != nullptr) {
        // In the wilderness the danger shown is the zone's own rating; elsewhere it is the
        // planet's, or 0 without a planet. The same test picks the header's first argument, 8 or
        // 4.
        const bool wild = zone->getZoneType() == kWildernessZoneType;
        KVEMapPlanetModel* planet = getMapPlanet();
        const int danger = wild ? zone->getDangerRating() : (planet != nullptr ? planet->getDanger() : 0);
        KVECharacterRankModel* rank = getFactionRank();
        hud->buildHeader(wild ? 8 : 4, currentTurn(), rank != nullptr ? rank->getRep() : 0, danger,
                         zone->getFactionId(), zone->getName() + " - " + zoneTypeName(zone->getZoneType()));
        KV2GameDataModel* data = getGameData();
        hud->buildFooter(0, data != nullptr ? data->getMoney() : 0);
    }
    showZonePanel();
}

KVEMapZoneModel* KVZone::missionSourceZone()
{
    KVEMapZoneModel* zone = getMapZone();
    // With no zone set the caller gets a new, unfilled model instead of null. It is not stored, so
    // the hub's own zone stays unset; missionSourcePlanet does the same for the planet.
    return zone != nullptr ? zone : KVEMapZoneModel::create();
}

KVEMapPlanetModel* KVZone::missionSourcePlanet()
{
    KVEMapPlanetModel* planet = getMapPlanet();
    return planet != nullptr ? planet : KVEMapPlanetModel::create();
}

void KVZone::addLogEntry(KVEShipsLogModel* entry)
{
    if (entry == nullptr || eventList == nullptr) {
        return;
    }
    // A line told inside a step shows once the step stands.
    entry->retain();
    // The lambda may run after the caller has let go of the entry, so it holds a reference of its
    // own. The deleter gives that reference back when the last copy of the lambda goes, whether
    // the line was shown or its step was undone.
    std::shared_ptr<KVEShipsLogModel> held(entry, [](KVEShipsLogModel* e) { e->release(); });
    KVESaveRollbackWatch::whenStepStands([this, held] {
        // The list is tested again because this may run later than the test at the top.
        if (eventList != nullptr) {
            eventList->addEvent(held.get(), false);
            eventList->refresh();
        }
    });
}

// True means that the combat scene has been pushed, and playLandingEvents then stops. On false the
// hub is still in front and has its input, though a service that was open has been closed if the
// push was tried.
bool KVZone::startPendingCombat()
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr || regionMap == nullptr || gamedb::countGameCombatPending(*db) <= 0) {
        return false;
    }
    if (serviceOpen) {
        onServiceClosed();
    }
    setInputEnabled(false);
    zonePanelLoaded = false;
    // The router comes back to this hub when the fights are over (and a
    // mission step it opens runs in this zone); when it cannot be shown the
    // hub keeps its input.
    if (!KVCombatRouterOpener::push(regionMap, this)) {
        sg::SGLog("Error: the hub could not open the combat screen");
        setInputEnabled(true);
        return false;
    }
    return true;
}

std::string KVZone::zoneImagePath()
{
    KVEMapZoneModel* zone = getMapZone();
    return zone != nullptr ? zone->getZoneImagePath(getMapPlanet()) : std::string();
}

void KVZone::buildZoneBackdrop()
{
    // The path is kept because the destructor needs the same key to take the picture out of the
    // texture cache.
    zonePicturePath = zoneImagePath();
    addFittedSprite(sg::SGSize(layerWidth, layerHeight), backdropLayer, kBackdropTagBase + kZonePictureIndex,
                    zonePicturePath);
    // The pad is built hidden beside the zone's picture, so selectBackdrop has only to switch
    // which of the two is visible.
    showServiceBackdrop(false);
}

void KVZone::showServiceBackdrop(bool visible)
{
    // The pad is thrown away and built anew at each call, so it shows the ship's present type.
    // Removing the old one by its tag also keeps two pads from answering to the same tag in
    // selectBackdrop.
    backdropLayer->removeChildByTag(kBackdropTagBase + kPadIndex, true);
    sg::SGNode* pad = sg::SGNode::create();
    pad->setTag(kBackdropTagBase + kPadIndex);
    addFittedSprite(sg::SGSize(layerWidth, layerHeight), pad, -1, "planets/starport_top.jpg");
    KVMapShipSprite* figure = shipFigure();
    KVEShipTypeModel* type = figure != nullptr ? figure->getShipType() : nullptr;
    if (type != nullptr) {
        const std::string image = type->getTopImagePath();
        sg::SGSprite* ship = sg::SGSprite::create(image.c_str());
        // The shadow is the same picture a second time, tinted almost black at opacity 86, moved
        // 16 to the side and put at depth -1 behind the ship. Its scale and rotation must match
        // the ship's, or the outlines part.
        sg::SGSprite* shadow = sg::SGSprite::create(image.c_str());
        if (ship != nullptr && shadow != nullptr) {
            ship->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            ship->setPosition(sg::SGPoint(layerWidth / 2, layerHeight / 2));
            ship->setTag(kShipTopTag);
            ship->setScale(0.8f);
            ship->setRotation(343);
            pad->addChild(ship);
            shadow->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            shadow->setPosition(sg::SGPoint(layerWidth / 2 - 16, layerHeight / 2 + 16));
            shadow->setTag(kShipTopTag);
            shadow->setColor(sg::sgc3(10, 10, 10));
            shadow->setOpacity(86);
            shadow->setScale(0.8f);
            shadow->setRotation(343);
            pad->addChild(shadow, -1);
        }
    }
    // Visibility is set on the parent node, so background, ship and shadow appear and vanish
    // together.
    pad->setVisible(visible);
    backdropLayer->addChild(pad);
}

// Backdrops are found by their tag, the base plus the index, and the old one is hidden before the
// new one shows. Asking for the present index returns at once, without the status line's redraw.
void KVZone::selectBackdrop(int index)
{
    if (index == backdropIndex) {
        return;
    }
    if (sg::SGNode* shown = backdropLayer->getChildByTag(kBackdropTagBase + backdropIndex)) {
        shown->setVisible(false);
    }
    if (sg::SGNode* next = backdropLayer->getChildByTag(kBackdropTagBase + index)) {
        next->setVisible(true);
    }
    backdropIndex = index;
    redrawStatusLine();
}

void KVZone::say(const std::string& text, bool interrupt)
{
    // The line is kept even when there is no bark box to show it. Without a ship figure the
    // officer is null, and the text is still handed on.
    spokenLine = text;
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* officer = figure != nullptr ? figure->rollRandomCrewMember() : nullptr;
    if (barkBox != nullptr) {
        barkBox->addCrewBark(officer, text, interrupt);
    }
}

void KVZone::showMessageLine(std::string text) { say(text, true); }

// Speaks as an interrupting line, so the reason is not held behind other talk, and adds the
// refusal sound. refuelAction uses it when a quoted talent has lapsed.
void KVZone::refuse(const std::string& text)
{
    say(text, true);
    playSoundEffect(kRefusalSound, false);
}

// Only leaves a note for the next onEnterTransitionDidFinish, which opens the stash. Action codes
// other than 1 change nothing, and the second argument is not read.
void KVZone::setReturnAction(int action, int)
{
    if (action == 1) {
        openStashOnEnter = true;
    }
}

// ---- Access tests and ratings ----

KVZoneAccessInput KVZone::accessInput()
{
    // Gathers the facts for all the access rules in one place, so the functions below differ only
    // in the rule they ask. It is filled anew at each call and therefore follows changes of fuel,
    // crew and rank. Facts whose source is missing keep the defaults of KVZoneAccessInput.
    KVZoneAccessInput in;
    KVEMapZoneModel* zone = getMapZone();
    if (zone != nullptr) {
        in.starportRating = zone->getStarportRating();
        in.spiceRating = zone->getSpiceRating();
        in.econRating = zone->getEconRating();
        in.zoneFactionId = zone->getFactionId();
    }
    in.zoneRumorType = rumorType(getZoneRumor());
    if (KVECharacterRankModel* rank = getFactionRank()) {
        in.rep = rank->getRep();
        in.rank = rank->getRank();
        in.rankFactionId = rank->getFactionId();
    }
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* figure = shipFigure();
    if (figure != nullptr && figure->getGameShip() != nullptr) {
        KVEGameShipModel* ship = figure->getGameShip();
        in.fuel = ship->getFuel();
        in.fuelMax = ship->getFuelMax();
        in.crewPlaces = figure->getCappedValueA();
        in.ordinaryCrew = gamedb::countGameCharacterCrewType3ByShip(*db, ship->getId());
        in.unpaidCrew = figure->getUnpaidCrewCount();
        in.lowHealthCrew = figure->getLowHealthCount();
        in.fallingMoraleCrew = figure->getFallingMoraleCount();
        in.damagedCompartments = figure->getDamagedComponentCount();
    }
    in.dockedShips = db != nullptr ? gamedb::countGameShip(*db, zoneId) : 0;
    return in;
}

// The rules answer with a level rather than yes or no. For fuel, 1 or more means open, and below
// that refuelStatus tells zoneaccess::kDenied apart from a zone without the facility.
int KVZone::wagesAccess() { return zoneWagesAccess(accessInput()); }
int KVZone::recruitAccess() { return zoneRecruitAccess(accessInput()); }
int KVZone::refuelAccess() { return zoneRefuelAccess(accessInput()); }
int KVZone::repairAccess() { return zoneRepairAccess(accessInput()); }
int KVZone::upgradeAccess() { return zoneUpgradeAccess(accessInput()); }
int KVZone::spiceLeaveAccess() { return zoneSpiceLeaveAccess(accessInput()); }
int KVZone::doctorAccess() { return zoneDoctorAccess(accessInput()); }
int KVZone::newShipAccess() { return zoneNewShipAccess(accessInput()); }
int KVZone::dryDockAccess() { return zoneDryDockAccess(accessInput()); }
int KVZone::isExchangeClosedByRep() { return zoneExchangeAccess(accessInput()); }

int KVZone::fuelUnitPrice()
{
    KVEMapZoneModel* zone = getMapZone();
    KVEMapPlanetModel* planet = getMapPlanet();
    if (zone == nullptr || planet == nullptr) {
        return 0;
    }
    // The rumours are passed by position, from the widest to the narrowest: quadrant, planet,
    // zone. Swapping two of them would still compile.
    return waterFuelPrice(KVGameFacts(getGameData()), KVZoneFacts(zone), KVPlanetFacts(planet),
                          KVRumorSlot(getQuadrantRumor()), KVRumorSlot(getPlanetRumor()), KVRumorSlot(getZoneRumor()));
}

int KVZone::serviceDiscount(int key)
{
    // An unknown key means no discount, so callers may ask for any key; serviceDiscountSource
    // answers with an empty text in the same case.
    const int slot = discountSlot(key);
    return slot >= 0 ? discounts[slot] : 0;
}

std::string KVZone::serviceDiscountSource(int key)
{
    const int slot = discountSlot(key);
    return slot >= 0 ? discountSources[slot] : std::string();
}

int KVZone::effectiveTradeLawRating()
{
    KVEMapZoneModel* zone = getMapZone();
    // This rating takes rumours from all three levels, while the starport and spice ratings below
    // look at the zone's own rumour alone.
    return zone != nullptr ? adjustRatingByRumors(KVZoneFacts(zone), KVRumorSlot(getQuadrantRumor()),
                                                  KVRumorSlot(getPlanetRumor()), KVRumorSlot(getZoneRumor()))
                           : 0;
}

int KVZone::effectiveStarportRating()
{
    KVEMapZoneModel* zone = getMapZone();
    return zone != nullptr ? ratingWithRumorMinimum(KVZoneFacts(zone), KVRumorSlot(getZoneRumor())) : 0;
}

int KVZone::effectiveSpiceRating()
{
    KVEMapZoneModel* zone = getMapZone();
    return zone != nullptr ? ratingWithRumorBonus(KVZoneFacts(zone), KVRumorSlot(getZoneRumor())) : 0;
}

// ---- Zone state ----

void KVZone::loadZoneState()
{
    CCGGameDb* db = getGameDb();
    KVEGameZoneStateModel* state = gamedb::readGameZoneState(*db, zoneId);
    setZoneState(state);
    if (state == nullptr) {
        return;
    }
    // Counts that cannot be (below 0) are rolled again rather than spent.
    const bool bad = state->getId() != -1 && (state->getZoneSpice() < 0 || state->getZoneRecruits() < 0 ||
                                               state->getZoneDoctor() < 0 || state->getExplorerRuns() < 0);
    if (bad) {
        sg::SGLog("The supplies of zone %d hold negative counts: rolled again", zoneId);
    }
    // A zone with no row yet is rolled and inserted; a stale or impossible row is rolled and
    // updated in place; any other row is used as it stands, so returning soon does not refill the
    // supplies.
    if (state->getId() == -1) {
        rollZoneState();
        // The new id goes back into the model, so the hub's copy no longer looks like a missing
        // row.
        runService("zone_state", [&] { state->setId(gamedb::insertGameZoneState(*db, state)); });
    } else if (bad || zoneSupplyIsStale(state->getCreatedTurn(), currentTurn())) {
        rollZoneState();
        runService("zone_state", [&] { gamedb::updateGameZoneState(*db, state); });
    }
}

// Changes only the model in memory; loadZoneState stores the result, and picks between insert and
// update. Without a state or a zone it leaves everything as it was.
void KVZone::rollZoneState()
{
    KVEGameZoneStateModel* state = getZoneState();
    KVEMapZoneModel* zone = getMapZone();
    if (state == nullptr || zone == nullptr) {
        return;
    }
    KVZoneSupplyInput in;
    in.turn = currentTurn();
    in.zoneId = zone->getId();
    in.econRating = zone->getEconRating();
    in.govRating = zone->getGovRating();
    in.populationRating = zone->getPopulationRating();
    in.explorerRating = zone->getExplorerRating();
    in.factionId = zone->getFactionId();
    if (KVECharacterRankModel* rank = getFactionRank()) {
        in.rank = rank->getRank();
        in.permit = rank->getPermit();
    }
    // The spice supply is rolled from the rating with the rumour's bonus, not from the zone's
    // plain rating as the other supplies are.
    in.effectiveSpiceRating = effectiveSpiceRating();
    const KVZoneSupply s = rollZoneSupply(in);
    // The id is not among the fields set here, so an update still goes to the row that was read.
    state->setCreatedTurn(s.createdTurn);
    state->setMapZoneId(s.mapZoneId);
    state->setZoneSpice(s.zoneSpice);
    state->setZoneRecruits(s.zoneRecruits);
    state->setZoneDoctor(s.zoneDoctor);
    state->setExplorerRuns(s.explorerRuns);
}

// Runs op as one named step: an exception undoes its writes, is logged and told to the player, and
// comes back as false, so callers must skip whatever depends on the write. Called from init, the
// step lies inside the landing's savepoint, and because the exception stops here, a failed supply
// write does not by itself refuse the landing.
bool KVZone::runService(const char* name, const std::function<void()>& op)
{
    CCGGameDb* db = getGameDb();
    try {
        gamedb::runUnderSavepoint(*db->getDb(), name, op);
        return true;
    } catch (const std::exception& error) {
        sg::SGLog("The zone's %s failed and was undone: %s", name, error.what());
        tellRefusal("That could not be done.", error);
        // A caller may have switched input off before the step; without this the hub would stay
        // deaf after a failure.
        setInputEnabled(true);
        return false;
    }
}

// ---- Refuelling ----

bool KVZone::isStarportClosed()
{
    KVEMapZoneModel* zone = getMapZone();
    const int planetRumor = rumorType(getPlanetRumor());
    // A closing rumour on the zone itself shuts any kind of starport. The planet's two orbital
    // rumours count only when the zone is an orbital station, so landing zones on the ground stay
    // open under them.
    return rumorType(getZoneRumor()) == zonerumor::kStarportClosed ||
           (zone != nullptr && zone->getZoneType() == kOrbitalStationZoneType &&
            (planetRumor == zonerumor::kOrbitalConstruction || planetRumor == zonerumor::kOrbitalDisaster));
}

// Builds the quote for up to the given amount of fuel and spends nothing. The tests run from
// access through price to money, and the record it returns is what refuelAction later takes as the
// order.
KVEZoneShipResultModel* KVZone::refuelStatus(int amount)
{
    KVEZoneShipResultModel* r = KVEZoneShipResultModel::create();
    r->setServiceCode(zoneservice::kRefuel);
    r->setAccessLevel(refuelAccess());
    // This is the time the service takes: refuelAction adds it to the turn and prints it in the
    // log line.
    r->setValue2(1);
    if (r->getAccessLevel() < 1) {
        if (r->getAccessLevel() == zoneaccess::kDenied) {
            r->setIcon("icon_landed_refuel_denied.png");
            r->setStatusText("Refueling denied.");
            r->setDetailText("Hostile faction officials are denying access to this service as our Rep is below -30.");
        } else {
            r->setIcon("icon_landed_refuel_disabled.png");
            r->setStatusText("No refueling facilities.");
            r->setDetailText(
                "This slab of a landing zone has no fuel supplies to spare (Requires Starport 2+).");
        }
        r->setTitle("Refuel");
        return r;
    }
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    const int units = ship != nullptr ? zoneFuelAmount(amount, ship->getFuel(), ship->getFuelMax()) : 0;
    int discount = 0;
    // The service discount and the talent bonus are added before pricing: 10 and 5 reduce the
    // price as 15. The record keeps them apart, and refuelAction adds them up again when it has to
    // reprice.
    if (serviceDiscount(32) > 0) {
        discount = serviceDiscount(32);
        r->setDiscountPercent(discount);
    }
    KVETalentModel* talent = quotedServiceTalent(kFuelTalentAction);
    // A talent that gives no bonus is left out of the record, so the purchase does not mark it as
    // used.
    if (const int bonus = quotedTalentBonus(talent, 15); bonus > 0) {
        r->setTalentDiscountPercent(bonus);
        discount += bonus;
        r->setTalent(talent);
    }
    r->setCost(zoneFuelCost(fuelUnitPrice(), units, discount));
    r->setAmount(units);
    KV2GameDataModel* data = getGameData();
    const int money = data != nullptr ? data->getMoney() : 0;
    if (isStarportClosed()) {
        r->setIcon("icon_landed_refuel_notok.png");
        r->setStatusText("All starport services are unavailable.");
    } else if (money > r->getCost()) {
        // The quote becomes available on this branch alone. No units means that there is nothing
        // to pump, and the quote then only reports the tanks as full.
        if (units > 0) {
            r->setAvailable(true);
            r->setIcon("icon_landed_refuel.png");
            r->setStatusText(std::string("Buy ") + std::to_string(units) + " water-fuel for " +
                             formatMoney(r->getCost()) + ".");
            r->setDetailText("Every void operation from travel to hyperwarp jumps requires fuel.");
        } else {
            r->setIcon("icon_landed_refuel_ok.png");
            r->setStatusText("Fuel tanks full.");
            r->setDetailText("Fuel tanks are full.");
        }
    } else {
        r->setIcon("icon_landed_refuel_notok.png");
        r->setStatusText("Refueling too expensive.");
        r->setDetailText("Fully refueling is too expensive.");
    }
    // The tab icon replaces the ordinary one only for a quote that can be bought, so the icons for
    // a closed port or a high price stay in view while a service is open.
    if (r->getAvailable() && serviceOpen) {
        r->setIcon("icon_landed_refuel_tab.png");
    }
    r->setTitle("Refuel");
    return r;
}

// The record may be older than the ship's present state, so access, room in the tank, money and
// the talent are all tested again before anything is spent.
void KVZone::refuelAction(KVEZoneShipResultModel* record)
{
    KV2GameDataModel* data = getGameData();
    KVMapShipSprite* figure = shipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    // Only a service that is open sells fuel, and never more than the tank
    // holds.
    if (record == nullptr || data == nullptr || ship == nullptr || refuelAccess() < 1 || isStarportClosed()) {
        return;
    }
    const int amount = zoneFuelAmount(record->getAmount(), ship->getFuel(), ship->getFuelMax());
    if (amount <= 0 || record->getCost() > data->getMoney()) {
        return;
    }
    // A filled text is the reason why the quoted talent no longer applies. The purchase then
    // stops, rather than going on at a price the player did not see.
    if (const std::string lapse = quotedTalentLapse(record->getTalent(), kFuelTalentAction); !lapse.empty()) {
        refuse(lapse);
        return;
    }
    // An unchanged amount keeps the quoted price. If the quote was for 40 units and the tank now
    // has room for 30, the 30 are priced afresh with the percentages from the record.
    const int cost = amount == record->getAmount()
                         ? record->getCost()
                         : zoneFuelCost(fuelUnitPrice(), amount,
                                        record->getDiscountPercent() + record->getTalentDiscountPercent());
    CCGGameDb* db = getGameDb();
    const int fuelBefore = ship->getFuel();
    const int moneyBefore = data->getMoney();
    const int turnBefore = data->getTurn();
    // Money, turn, fuel and the talent's use are written in one step, so the save does not end up
    // with fuel that was not paid for or a payment without fuel.
    const bool done = runService("refuel", [&] {
        ship->setFuel(fuelBefore + amount);
        data->setMoney(std::max(0, moneyBefore - cost));
        data->setTurn(std::max(KV2GameDataModel::kFirstTurn, turnBefore + record->getValue2()));
        db->updateGameData(data);
        gamedb::updateGameShipCombat(*db, ship);
        // The talent is stamped with the turn already moved on by this purchase, so this must come
        // after setTurn.
        if (auto* talent = dynamic_cast<KVETalentModel*>(record->getTalent())) {
            gamedb::updateGameTalentUsedTurn(*db, data->getTurn(), talent->getGameTalentId());
        }
    });
    if (!done) {
        return;
    }
    // The quote is forgotten only once the purchase stands; after a failed step it is still there
    // for another try.
    if (record->getTalent() != nullptr) {
        forgetQuotedTalent(kFuelTalentAction);
    }
    refreshZoneHeader();
    record->setAvailable(true);
    const int percent = record->getDiscountPercent() + record->getTalentDiscountPercent();
    std::string paid = std::string("Paid ") + formatMoney(cost);
    if (percent > 0) {
        paid += " with " + std::to_string(percent) + "% discount";
    }
    paid += std::string(", took ") + formatDuration(record->getValue2(), false);
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
        data->getTurn(), kRefuelLogType, "Pumped " + std::to_string(amount) + " water-fuel into the ship's tanks", paid);
    KVEMapZoneModel* zone = getMapZone();
    // This adds only a text to the log entry; the cost was settled before the step.
    if (zone != nullptr && zone->getFactionId() == 5) {
        entry->setFlavourText("Zivaz's efficient mining and refinery backbone keep fuel prices at a 10% discount.");
    }
    addLogEntry(entry);
}

// ---- Landing events ----

void KVZone::playLandingEvents()
{
    // Pending fights go first. Blocks that are due keep their rows and are looked at again when
    // the hub comes back to the front, since each entry schedules this method anew.
    if (startPendingCombat()) {
        return;
    }
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVEMapZoneModel* zone = getMapZone();
    if (db == nullptr || data == nullptr || zone == nullptr) {
        return;
    }
    const bool wild = zone->getZoneType() == kWildernessZoneType;
    sg::SGArray* rows = gamedb::readGameBlocksZone(*db, zoneId, currentTurn());
    KV2BlockEngineDelegate* story = regionMap->getBlockEngineDelegate();
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    bool launched = false;
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* row = dynamic_cast<KVEGameBlockZoneModel*>(rows->objectAtIndex(i));
        if (row == nullptr) {
            continue;
        }
        if (row->getBlockId() == 0) {
            sg::SGLog("A zone schedule names block 0: every schedule of block 0 removed");
            runService("zone_schedule", [&] { gamedb::deleteGameBlockAll(*db, 0); });
            continue;
        }
        // One block at most goes to the player in a run. After a launch the loop continues only to
        // clear rows that name block 0, and the other rows stay scheduled.
        if (launched || row->getId() == -1 || !zoneBlockRowApplies(row->getMapZoneId(), zoneId, wild)) {
            continue;
        }
        // A block the data does not hold is passed over, and its row is left as it is.
        KVEBlock2Model* block = data->readBlock2(row->getBlockId());
        if (block == nullptr || block->getId() == -1 || story == nullptr) {
            continue;
        }
        KVECharacterRankModel* rank = getFactionRank();
        // The block's one test goes in the step of what it settles: its
        // outcomes, or the row that keeps it due for the player, which asks
        // only its bounds again (on the map, when the game is made again
        // first).
        const blocktest::Ask ask{block, getGameData(), db, story, rank, nullptr};
        const std::string type = block->getEventType();
        const bool appliedNow =
            type == "Event" || type == "StartingEvent" || type == "EraEvent" || type == "VignetteEvent";
        // Recruits and contacts join on the spot only when no dialog comes before them (id 0) and
        // there is a turn processor to create them. Otherwise they go to the block player like the
        // remaining types.
        const bool joinsNow =
            (type == "RecruitEvent" || type == "ContactEvent") && block->getPreDialogId() == 0 && turns != nullptr;
        // Blocks settled here need no scene, so several can take effect in one run. Each has a
        // step of its own, and a failure in one does not undo those before it.
        if (appliedNow || joinsNow) {
            runService("zone_block", [&] {
                if (!ask.holds()) {
                    return;
                }
                // The newcomer is created in the same step as the outcomes, so an outcome that
                // fails takes the new crew member or contact back too.
                if (joinsNow && type == "RecruitEvent") {
                    turns->recruitCrewMember(block->getEventId(), zoneId);
                } else if (joinsNow) {
                    turns->createScriptedContact(block->getEventId(), zoneId);
                }
                applyBlockOutcomes(block, getGameData(), db, story, rank, nullptr);
            });
            continue;
        }
        gamedb::DueBlock due;
        due.blockId = row->getBlockId();
        due.factionId = rank != nullptr ? rank->getFactionId() : -1;
        // It stays 0 when the block's test does not hold. That case and a failed write are treated
        // alike: the loop goes on to the next row.
        int dueId = 0;
        if (!runService("zone_block", [&] { dueId = blocktest::keepDueIfHolds(*db, due, ask); }) || dueId == 0) {
            continue;
        }
        // Touches are off while the player's scene comes in. If the push succeeds,
        // onEnterTransitionDidFinish turns them on again at the return; if it fails, they are
        // turned on just below.
        setTouchEnabled(false);
        zonePanelLoaded = false;
        if (KVBlockPlayerOpener::pushDue(this, *db, dueId, row->getBlockId(), rank, nullptr, this)) {
            launched = true;
        } else {
            sg::SGLog("The block player is not available: block %d stays scheduled", row->getBlockId());
            setTouchEnabled(true);
        }
    }
    // With a block in front the crew says nothing yet. landingEventsPlayed is still unset, so the
    // line can come when this method runs again after the block.
    if (launched) {
        return;
    }
    refreshServicePanel();
    // The greeting is given once for each hub object. The mark is set before a speaker is looked
    // for, so a ship without crew uses it up as well.
    if (!landingEventsPlayed) {
        landingEventsPlayed = true;
        KVMapShipSprite* figure = shipFigure();
        sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
        // The speaker is the engine's pick: the rules' generator is not stepped.
        auto* member = crew != nullptr ? dynamic_cast<KVEGameCharacterModel*>(crew->randomObject()) : nullptr;
        if (member != nullptr) {
            const std::string line = member->getZoneTalkLine(zone, getZoneRumor());
            // Stored by hand because this line does not go through say(), which would choose a
            // speaker of its own with rollRandomCrewMember.
            spokenLine = line;
            if (barkBox != nullptr) {
                barkBox->addCrewBark(member, line, false);
            }
        }
    }
}
