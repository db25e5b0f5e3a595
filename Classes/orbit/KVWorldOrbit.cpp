/*
 * Builds the scene shown while the ship circles one world, and handles the keys and buttons
 * pressed there. Creation runs init, which loads the world, writes the arrival to the save as a
 * single step and then draws the bar, the bark box and the menus. Lists open through
 * showListOverlay, which hides the orbit's own layers and raises overlayOpen; overlayDidClose
 * reverses that. While the flag is up keyDown ignores its keys, and back closes the overlay
 * instead of leaving the scene. The region map is borrowed throughout and supplies the save, the
 * turn processor, the ship figure and the key bindings.
 */
#include "orbit/KVWorldOrbit.h"

#include <cstdio>
#include <memory>

#include "base/SGArray.h"
#include "base/SGCreate.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Scores.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVHudEventList.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameKnownPlanetModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "render/SGTextureCache.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "rules/KVZoneTexts.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVSpineManager.h"

namespace {

// The score type that recordVisit raises by one the first time a world is reached.
constexpr int kFirstVisitScore = 1;
constexpr int kFirstVisitLogType = 4;
// Passed to both the talents and the traits, so the two react to the same kind of action.
constexpr int kArrivalActionType = 17;

}  // namespace

// ---- Making the screen ----

KVWorldOrbit* KVWorldOrbit::create(int worldId, KVRegionMap* regionMap)
{
    // A write at the entry that failed: the half-made screen goes too.
    return sg::createInitialised(new KVWorldOrbit(),
                                 [&](KVWorldOrbit* made) { return made->init(worldId, regionMap); });
}

// Hands the orbit screens a maker that captures nothing, so it can be called long after this
// returns. A world that create refuses comes back through it as null.
void KVWorldOrbit::registerOpener()
{
    KVOrbitScreens::setOrbitMaker(
        [](int worldId, KVRegionMap* map) -> sg::SGNode* { return KVWorldOrbit::create(worldId, map); });
}

// The destructor also runs for a screen whose init gave up early, so each member it uses may still
// be unset: the spine manager null, the picture path empty.
KVWorldOrbit::~KVWorldOrbit()
{
    if (spineManager != nullptr) {
        spineManager->release();
    }
    sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
    if (!planetPicturePath.empty()) {
        cache->removeTextureForKey(planetPicturePath.c_str());
    }
    // Every ship picture shown over the orbit (an ambusher's, a fleet's).
    cache->removeTexturesContaining("ships/");
}

// Turns the planet's size class into a sprite scale, by the height the picture should take on
// screen. With a screen of 640 and a picture of 320, size 1 gives 640 / 1600 = 0.4, so the planet
// is drawn 128 high, a fifth of the screen. Size 4 gives 640 / 420, about 1.52 and 488 high; size
// 5 gives 640 / 220, about 2.91 and 931 high.
float KVWorldOrbit::planetScale(int size, float screenHeight, float pictureHeight)
{
    // An empty sprite has no height, and sizes 1 to 3 would divide by zero.
    if (pictureHeight <= 0.0f) {
        return 1.0f;
    }
    switch (size) {
    case 1: return screenHeight / (5.0f * pictureHeight);
    case 2: return screenHeight / (3.0f * pictureHeight);
    case 3: return screenHeight / (2.0f * pictureHeight);
    case 4: return screenHeight / (pictureHeight + 100.0f);
    case 5:
        // The largest worlds fill more than the screen; a picture of 100
        // points or less would divide by nothing, so it is drawn as for
        // size 4.
        return pictureHeight > 100.0f ? screenHeight / (pictureHeight - 100.0f)
                                      : screenHeight / (pictureHeight + 100.0f);
    default: return 1.0f;
    }
}

// Returns false, leaving the caller without a screen, when the map, its save or the world is
// absent. The order inside matters: the world is set before the visit is recorded or anything is
// drawn, because the helpers read it through getWorld without testing it.
bool KVWorldOrbit::init(int worldId, KVRegionMap* map)
{
    // Tested left to right, so the layer is only started once there is a map with a save behind
    // it.
    if (map == nullptr || map->getGameDb() == nullptr || !KVLayer::init()) {
        return false;
    }
    CCGGameDb* db = map->getGameDb();
    KVTurnProcessor* turnProcessor = map->getTurnProcessor();
    // Static data comes from the region map when it has some, else from the turn processor's host,
    // else it is null.
    borrowFrom(map, map->getStaticData() != nullptr
                        ? map->getStaticData()
                        : (turnProcessor != nullptr ? turnProcessor->host().turnDataDb() : nullptr));
    regionMap = map;
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    // Both sheets are loaded before any button is built, since buildTrio looks its frames up by
    // name.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/zonebatch.plist");
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/orbitbatch.plist");

    // The world: the quadrant of the game's region, then the planet of its
    // region and world number.
    KV2GameDataModel* data = getGameData();
    // Missing game data or a missing quadrant falls back to region 0 rather than stopping here;
    // the planet test below decides whether the world exists. An id of -1 counts as not found,
    // just like null.
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrant(*db, data != nullptr ? data->getRegionId() : 0);
    KVEMapPlanetModel* planet = gamedb::readMapPlanet(*db, quadrant != nullptr ? quadrant->getRegionId() : 0, worldId);
    if (planet == nullptr || planet->getId() == -1) {
        sg::SGLog("World %d is not on the map: no orbit is opened", worldId);
        return false;
    }
    setWorld(planet);

    // The content layer carries the event list, the caption and the bar, so hiding it for a list
    // overlay hides them together. The top layer is a separate child of the screen and has to be
    // hidden and shown on its own.
    contentLayer = sg::SGLayer::create();
    opsMenuLayer = sg::SGLayer::create();
    contentLayer->addChild(opsMenuLayer);
    addChild(contentLayer);
    topLayer = sg::SGLayer::create();
    addChild(topLayer, 102);
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1000);
    // Made before the arrival is written, because addHudEvent drops a line when there is no list
    // to take it.
    hudEventList = KVHudEventList::create(map);
    if (hudEventList != nullptr) {
        hudEventList->setPosition(sg::SGPoint(0, 0));
        contentLayer->addChild(hudEventList, 101);
        hudEventList->refresh();
    }

    map->setOrbitWorld(worldId, planet->getFactionId());
    // What the arrival in orbit writes (the visit, the world's rumour made
    // known, its hazards, the orbit's state) is one step.
    KVESavepoint arrival(*db->getDb(), "orbit_arrival");
    recordVisit();
    buildBackdrop();
    buildTrio();

    // The rumour is marked known first and read afterwards, so the model kept on the screen
    // already carries the change.
    gamedb::updateRumorPlanetToKnown(*db, planet->getId());
    setPlanetRumor(gamedb::readRumorPlanetByPlanet(*db, planet->getId()));
    // Marked before they strike: a storm's commit inside keeps the mark with
    // the damage it made, and a refusal undoes both.
    const bool struckHere = gamedb::readArrivalHazardsWorld(*db) == planet->getId();
    // The mark is read above and written here; the other way round this world would always look
    // struck already and its hazards would never apply. It is written even when the ship is
    // landed, so that visit strikes nothing and neither does the next one to the same world. For
    // example, with 12 marked, entering orbit of 15 unlanded strikes and marks 15; opening 15
    // again does not.
    gamedb::markArrivalHazards(*db, planet->getId());
    if (map->getLandedZoneId() == 0 && !struckHere) {
        applyArrivalHazards();
    }

    // The old row is deleted before the new one is inserted, so the orbit state names one world,
    // the current one.
    db->deleteGameState(kOrbitState);
    db->insertGameState(kOrbitState, planet->getId());
    // Reached only when every write above went through; an exception before this line leaves the
    // step unreleased.
    arrival.release();
    // The list was first filled before the arrival was written, so it is read again to pick up
    // what the arrival added.
    if (hudEventList != nullptr) {
        hudEventList->refresh();
    }

    char line[256];
    std::snprintf(line, sizeof line, "%s %s with %s Atmo", planetSizeName(planet->getSize()),
                  planetTypeName(planet->getType()), planetAtmosphereName(planet->getAtmosphere()));
    if (sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(line, "fonts/font_kv2_table4_title.fnt")) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        label->setPosition(sg::SGPoint(layerWidth / 2, layerHeight - 106));
        contentLayer->addChild(label, 2);
    }
    buildHud();
    playSoundEffect(3, false);
    return true;
}

// Tells a first visit from a return by counting the known-planet rows. A return only updates that
// row with the current turn and stops; a first visit inserts it, then applies talents and traits,
// raises the score and writes the captain's log. Calling it again for the same world therefore
// gives no second reward.
void KVWorldOrbit::recordVisit()
{
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = getWorld();
    const int count = gamedb::countGameKnownPlanet(*db, planet->getId());
    KVEGameKnownPlanetModel* known = KVEGameKnownPlanetModel::create();
    known->setPlanetId(planet->getId());
    known->setTurnCreated(currentTurn());
    if (count != 0) {
        gamedb::updateGameKnownPlanet(*db, known);
        return;
    }
    gamedb::insertGameKnownPlanet(*db, known);
    applyArrivalTalent(kArrivalActionType, planet->getFactionId());
    applyArrivalTraits(kArrivalActionType);
    // The first world-fall counts even before the score has a row: the save
    // makes it.
    KVEGameScoreModel* score = gamedb::readGameScore(*db, kFirstVisitScore);
    if (score != nullptr) {
        score->setScoreType(kFirstVisitScore);
        score->setScoreValue(score->getScoreValue() + 1);
        // Saved before the turn processor is told, so whatever reacts to the change finds the new
        // value in the save. A score of 4 is stored as 5 and then reported.
        gamedb::saveGameScore(*db, score);
        if (KVTurnProcessor* t = turns()) {
            t->scoreDidChange(score);
        }
    }
    KVECaptainsLogModel* log = KVECaptainsLogModel::create();
    log->setGameTurn(currentTurn());
    log->setLogEntry(formatText("Made world-fall at %s for the first time.", planet->getName().c_str()));
    log->setEntryTypeId(kFirstVisitLogType);
    KVERegionModel* region = regionMap->getRegion();
    log->setRegionId(region != nullptr ? region->getId() : 0);
    gamedb::insertCaptainsLog(*db, log);
}

// Draws the space picture and the planet over it, both at depth -2, behind everything else on the
// screen.
void KVWorldOrbit::buildBackdrop()
{
    KVERegionModel* region = regionMap->getRegion();
    char path[64];
    // The region's id modulo 2 picks one of two pictures: region 7 uses Spacebox_1, while region
    // 8, or no region, uses Spacebox_0.
    std::snprintf(path, sizeof path, "tiles/Spacebox_%d.jpg", (region != nullptr ? region->getId() : 0) % 2);
    if (sg::SGSprite* backdrop = sg::SGSprite::create(path)) {
        const float width = backdrop->getContentSize().width;
        // Only ever enlarges: a picture 1024 wide on a layer of 1136 is scaled by about 1.11,
        // while a wider one keeps its size and runs past the edges. The width test also keeps an
        // empty picture from dividing by zero.
        if (width > 0.0f && layerWidth > width) {
            backdrop->setScale(layerWidth / width);
        }
        backdrop->setPosition(sg::SGPoint(layerWidth / 2.0f, layerHeight / 2.0f));
        addChild(backdrop, -2);
    }
    KVEMapPlanetModel* planet = getWorld();
    std::snprintf(path, sizeof path, "planets/planet_%d_%d.png", planet->getType(), planet->getId() % 2);
    // Kept so the destructor can drop exactly this texture from the cache.
    planetPicturePath = path;
    planetSprite = sg::SGSprite::create(path);
    // A missing picture is replaced by an empty sprite, so planetSprite can be used below without
    // a test.
    if (planetSprite == nullptr) {
        planetSprite = sg::SGSprite::create();
    }
    planetSprite->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    planetSprite->setPosition(sg::SGPoint(layerWidth / 2.0f, layerHeight / 2.0f));
    planetSprite->setScale(
        planetScale(planet->getSize(), static_cast<float>(layerHeight), planetSprite->getContentSize().height));
    addChild(planetSprite, -2);
}

// Adds the shared three-button menu, then turns its orbit button into the way back to the landing
// zone by changing its images and its hover text.
void KVWorldOrbit::buildTrio()
{
    addMainMenuTrio(true, true, false, menu_selector(KVWorldOrbit::onStatusButton),
                    menu_selector(KVWorldOrbit::onBackButton), menu_selector(KVWorldOrbit::onLandingZoneButton),
                    regionMap->keyLabels());
    sg::SGMenuItemSprite* button = getOrbitButton();
    // Without the button there is nothing to dress, and landingZoneButton is left as it was.
    if (button == nullptr) {
        return;
    }
    // The orbit's own button leads down to the landed zone instead.
    const char* frames[] = {"btn_main_land_normal.png", "btn_main_land_disabled.png", "btn_main_land_pressed.png"};
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName(frames[0]);
    sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName(frames[1]);
    sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName(frames[2]);
    // All three images are swapped or none, so the button never mixes the landing look with its
    // old one.
    if (normal != nullptr && disabled != nullptr && pressed != nullptr) {
        button->setNormalImage(normal);
        button->setDisabledImage(disabled);
        button->setSelectedImage(pressed);
    }
    // The hover that came with the button describes another action, so it is taken off the screen
    // and the button's reference to it cleared before the new one is attached.
    if (sg::SGNode* old = button->getHoverNode()) {
        old->setVisible(false);
        old->removeFromParentAndCleanup(true);
        button->setHoverNode(nullptr);
        button->setHasHover(false);
    }
    button->attachHover(createHover("Return to Landing Zone",
                                    "Return to the zone where your ship is currently landed at no cost of fuel or "
                                    "time.",
                                    ""),
                        this);
    landingZoneButton = button;
}

// Builds the bar, then the bark box, then the menu panel. Each part is skipped if it could not be
// made, which is why later code tests mapHud and barkBox before using them.
void KVWorldOrbit::buildHud()
{
    KVEMapPlanetModel* planet = getWorld();
    mapHud = KVRegionMapHudEverywhere::create();
    if (mapHud != nullptr) {
        mapHud->setDelegate(regionMap);
        mapHud->setOverlayDelegate(this);
        // The zones' blocks and marks are drawn from the save with the bar.
        mapHud->setSaveRedraw([this] { buildPlanetPanel(); });
        // A captain with no rank at the world's faction is shown with a reputation of 0.
        KVECharacterRankModel* rank = regionMap->getCharacterRank(planet->getFactionId());
        const int left = mapHud->buildHeader(3, currentTurn(), rank != nullptr ? rank->getRep() : 0,
                                             planet->getDanger(), planet->getFactionId(), planet->getName());
        mapHud->buildWarnings(left);
        KV2GameDataModel* data = getGameData();
        mapHud->buildFooter(0, data != nullptr ? data->getMoney() : 0);
        contentLayer->addChild(mapHud, 23);
    }
    // The box comes back as the result and its node through the last argument; both are needed
    // before it can be placed.
    barkBox = KVHudBarkBox::make(kBarkBoxContext, regionMap, &barkBoxNode);
    if (barkBox != nullptr && barkBoxNode != nullptr) {
        barkBox->setOverlayDelegate(this);
        addChild(barkBoxNode, 102);
    }
    if (mapHud != nullptr) {
        mapHud->buildMenuPanel(menu_selector(KVWorldOrbit::showContactList),
                               menu_selector(KVWorldOrbit::showMissionList),
                               menu_selector(KVWorldOrbit::showFactionList),
                               menu_selector(KVWorldOrbit::showRumorList), menu_selector(KVWorldOrbit::showZuzaAtlas),
                               menu_selector(KVWorldOrbit::onGalacticMapButton),
                               menu_selector(KVWorldOrbit::onCrewButton),
                               menu_selector(KVWorldOrbit::consultOfficers), false, this, regionMap->keyLabels());
    }
}

// ---- Helpers ----

int KVWorldOrbit::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

KVTurnProcessor* KVWorldOrbit::turns() { return regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr; }

KVMapShipSprite* KVWorldOrbit::shipFigure() { return regionMap != nullptr ? regionMap->getShipFigure() : nullptr; }

// Gives -1 when there is no ship figure or the figure has no ship, so callers must test for it
// before using the id.
int KVWorldOrbit::activeShipId()
{
    KVMapShipSprite* figure = shipFigure();
    return figure != nullptr && figure->getGameShip() != nullptr ? figure->getGameShip()->getId() : -1;
}

// Returns 0 both when no rumour was read and when the model read carries the id -1, which stands
// for no row.
int KVWorldOrbit::worldRumorType() const
{
    KVERumorPlanetModel* rumor = getPlanetRumor();
    return rumor != nullptr && rumor->getId() != -1 ? rumor->getRumorType() : 0;
}

// The text is barked even when no crew member could be rolled; the speaker is then null.
void KVWorldOrbit::barkFromRandomCrew(const std::string& text)
{
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* speaker = figure != nullptr ? figure->rollRandomCrewMember() : nullptr;
    if (barkBox != nullptr) {
        barkBox->addCrewBark(speaker, text, true);
    }
}

// Defers the line until the surrounding step of the save stands, so a step that is undone shows
// nothing.
void KVWorldOrbit::addHudEvent(KVEShipsLogModel* entry)
{
    if (hudEventList == nullptr || entry == nullptr) {
        return;
    }
    // A line told inside a step shows once the step stands; the list waits
    // for it even should the orbit go first.
    entry->retain();
    // The entry and the list are each retained once here and released by the shared pointers when
    // the callback is discarded, whether it ran or not. The callback does not capture the screen
    // itself, so it stays valid after the orbit is gone.
    hudEventList->retain();
    std::shared_ptr<KVEShipsLogModel> held(entry, [](KVEShipsLogModel* e) { e->release(); });
    std::shared_ptr<KVHudEventList> list(hudEventList, [](KVHudEventList* l) { l->release(); });
    KVESaveRollbackWatch::whenStepStands([held, list] {
        list->addEvent(held.get(), false);
        list->refresh();
    });
}

// ---- Keys and leaving ----

void KVWorldOrbit::keyBackClicked()
{
    // The overlay node is removed first and the close reported second. overlayOpen must still be
    // true at that point, since overlayDidClose does nothing otherwise and the layers would stay
    // hidden.
    if (overlayOpen) {
        if (sg::SGNode* overlay = getChildByTag(kOverlayTag)) {
            overlay->removeFromParentAndCleanup(true);
        }
        overlayDidClose();
        return;
    }
    // Input goes off before the fade starts, so a second press during it cannot pop another scene.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kPopFade);
}

void KVWorldOrbit::onBackButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    keyBackClicked();
}

void KVWorldOrbit::onStatusButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    opsMenuOpen = false;
    regionMap->openShipStatus();
}

void KVWorldOrbit::keyReleased(int keyCode) { keyDown(keyCode); }

// Translates the key through the region map's bindings and calls the same handlers as the buttons.
// An open overlay blocks every action here.
void KVWorldOrbit::keyDown(int keyCode)
{
    if (overlayOpen || regionMap == nullptr) {
        return;
    }
    switch (regionMap->keyActionOf(keyCode)) {
    case 6002: showMissionList(this); break;
    case 6003: showFactionList(this); break;
    case 6004: showContactList(this); break;
    case 6005: showRumorList(this); break;
    case 6006: showZuzaAtlas(this); break;
    case 6007: onGalacticMapButton(this); break;
    case 6008: onCrewButton(this); break;
    case 6009:
        if (mapHud != nullptr) {
            mapHud->openCargoList();
        }
        break;
    case 6011: onStatusButton(this); break;
    // Patrol, piracy and covert operations answer their keys only while the matching offer flag is
    // set, so a key cannot start what the screen does not offer.
    case 6013:
        if (patrolOffered) {
            startDefensivePatrol(this);
        }
        break;
    case 6014:
        if (piracyOffered) {
            startPiracy(this);
        }
        break;
    case 6015:
        if (covertOpsOffered) {
            startCovertOperations(this);
        }
        break;
    // Lands at the second zone, or at the first when there is no second; -1 means no zone. With
    // zones 31 and 32 this key lands at 32 and the next case at 31; with 31 alone both land at 31.
    case 6042: {
        const int zone = secondZoneId != -1 ? secondZoneId : firstZoneId;
        if (zone != -1) {
            landOnPlanet(zone);
        }
        break;
    }
    case 6043:
        if (firstZoneId != -1) {
            landOnPlanet(firstZoneId);
        }
        break;
    case 6044: returnToQuadrant(); break;
    default: break;
    }
}

// ---- Lists and officers ----

void KVWorldOrbit::showListOverlay(int kind, int quadrantId)
{
    playSoundEffect(1, false);
    sg::SGNode* list = KVOrbitScreens::makeList(kind, quadrantId, regionMap, this);
    if (list == nullptr) {
        showNotice(KVOrbitScreens::listRefusal(kind));
        return;
    }
    // The tag is how keyBackClicked finds the list to remove it.
    list->setTag(kOverlayTag);
    addChild(list, 1000);
    if (mapHud != nullptr) {
        mapHud->setVisible(false);
    }
    contentLayer->setVisible(false);
    topLayer->setVisible(false);
    hideMainMenuTrio();
    overlayOpen = true;
}

void KVWorldOrbit::showMissionList(sg::SGObject*)
{
    opsMenuOpen = false;
    showListOverlay(KVOrbitScreens::kMissionList, 0);
}

void KVWorldOrbit::showZuzaAtlas(sg::SGObject*)
{
    // Quadrant 0 is passed on when the map has no current quadrant; the faction list does the
    // same.
    KVEMapQuadrantModel* quadrant = regionMap->getCurrentQuadrant();
    showListOverlay(KVOrbitScreens::kWorldList, quadrant != nullptr ? quadrant->getId() : 0);
}

void KVWorldOrbit::showFactionList(sg::SGObject*)
{
    KVEMapQuadrantModel* quadrant = regionMap->getCurrentQuadrant();
    showListOverlay(KVOrbitScreens::kRankList, quadrant != nullptr ? quadrant->getId() : 0);
}

void KVWorldOrbit::showRumorList(sg::SGObject*) { showListOverlay(KVOrbitScreens::kRumorList, 0); }

void KVWorldOrbit::showContactList(sg::SGObject*) { showListOverlay(KVOrbitScreens::kContactList, 0); }

// Clears the consult marker, since the advice is now being read, and lets overlayOpen follow
// whether the box really opened, so the keys stay live if it did not.
void KVWorldOrbit::consultOfficers(sg::SGObject*)
{
    playSoundEffect(1, false);
    if (mapHud != nullptr && mapHud->hasConsultMarker()) {
        mapHud->setConsultMarker(false);
    }
    if (barkBox != nullptr) {
        barkBox->showAdvice(kBarkBoxContext);
        overlayOpen = barkBox->isBoxOpen();
    }
}

void KVWorldOrbit::onGalacticMapButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    opsMenuOpen = false;
    // Switched off ahead of both ways out, the pop and the push; only a failed opening comes back
    // to this screen, so only that path switches it on again.
    setInputEnabled(false);
    // A galactic map below is returned to; otherwise one is pushed over the
    // orbit, so that closing it comes back here.
    if (regionMap != nullptr && regionMap->quadrantMapOpen) {
        sg::SGDirector::sharedDirector()->popSceneWithTransition(kPopFade);
        return;
    }
    if (!KVStatusOpeners::open(KVStatusOpeners::Target::GalacticMap, regionMap)) {
        sg::SGLog("Error: the orbit could not open the galactic map");
        setInputEnabled(true);
        showNotice("The galactic map is not available.");
    }
}

void KVWorldOrbit::onCrewButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    if (overlayOpen) {
        return;
    }
    // The manifest stands over the orbit, so that leaving it comes back here.
    sg::SGNode* manifest = KVCrewListMaker::create(regionMap);
    // The manifest is made before input is switched off, so a failure needs only a notice and the
    // orbit stays usable.
    if (manifest == nullptr) {
        sg::SGLog("Error: the orbit could not make the crew manifest");
        showNotice("The crew manifest is not available.");
        return;
    }
    opsMenuOpen = false;
    setInputEnabled(false);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(manifest);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
}

// Undoes what showListOverlay hid and redraws the planet panel.
void KVWorldOrbit::overlayDidClose()
{
    // Makes a repeated close harmless: if an overlay reports its own closing while keyBackClicked
    // is removing it, the second call stops here and the panel is not drawn twice.
    if (!overlayOpen) {
        return;
    }
    overlayOpen = false;
    if (mapHud != nullptr) {
        mapHud->setVisible(true);
    }
    contentLayer->setVisible(true);
    topLayer->setVisible(true);
    // A list may have changed what the zones' marks tell (an abandoned
    // mission's steps): the panel is drawn again from the save.
    buildPlanetPanel();
    showMainMenuTrio();
}

// Brings the bar up to date while an overlay is still open. Health, hull and fuel are marked as
// changed before the status line is rebuilt, so that the rebuild takes them in.
void KVWorldOrbit::overlayRefresh()
{
    if (mapHud == nullptr) {
        return;
    }
    mapHud->setCaptainHealthDirty(true);
    mapHud->setHullDirty(true);
    mapHud->setFuelDirty(true);
    mapHud->buildStatusLine();
}
