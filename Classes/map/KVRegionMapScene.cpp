/*
 * Builds the map of one region from an open save and keeps it in step with that save while the
 * ship flies over it. initWithSave reads the game record, quadrant, region and worlds, lays out
 * the tile map and the ship, and gives the action runner hooks that call back into this scene.
 * After that, update drives the runner frame by frame, rollTravelHazards writes back what a step
 * cost, and enterCurrentQuadrant reloads the place members once the game record points elsewhere.
 * Play runs inside an open transaction of the save, so losing it pauses the map. A separate watch
 * object looks for such losses even while the map is covered.
 */
#include "map/KVRegionMapScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actions/SGAnimate.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGRotateBy.h"
#include "actions/SGScheduler.h"
#include "actions/SGSequence.h"
#include "base/SGAffineTransform.h"
#include "base/SGCallbackFailure.h"
#include "db/DbFiles.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/TravelPath.h"
#include "db/gamedb/Zones.h"
#include "services/KVAchievements.h"
#include "services/KVSheetPages.h"
#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "director/SGUserDefault.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KVECoreDataModel.h"
#include "base/SGArray.h"
#include "particles/SGParticleSystemQuad.h"
#include "actions/SGEaseInOut.h"
#include "actions/SGMoveTo.h"
#include "sprites/SGAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "sprites/SGSpriteFrame.h"
#include "actions/SGActionManager.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "ui/KVSpineManager.h"
#include "ui/KVOnTop.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapHudLink.h"
#include "map/KVRegionMapTurns.h"
#include "turn/KVTurnStoryProcessor.h"
#include "rules/KVRandom.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "input/SGTouchDispatcher.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "models/world/KVEGamePathStepModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapGateModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXTiledMap.h"
#include "turn/KVTurnProcessor.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVEWeightedRoller.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "turn/KVTurnProcessing.h"

namespace {
// Id of the GameData row from which initWithSave takes the game.
constexpr int kGameDataRow = 1;
constexpr int kLowSpiritLimit = 25;

}  // namespace

namespace {
// Checks every frame for a full disk a screen caught and for a step the save
// undid: an object of its own, so that it runs while the map itself is
// covered and paused.
class KVFullDiskWatch : public sg::SGObject {
public:
    explicit KVFullDiskWatch(KVRegionMapScene* map) : m_map(map) {}
    // Scheduled with an interval of zero, so it runs at each frame. The float is the elapsed time
    // the selector signature asks for, and nothing here uses it.
    void check(float)
    {
        m_map->followHeldCommit();
        m_map->checkCaughtFullDisk();
        m_map->remakeAfterUndoneStep();
        m_map->showNotListedNotice();
    }

private:
    // Not retained: the map owns this watch, and a reference back would keep both alive for ever.
    // The map therefore takes the watch off the scheduler in cleanup and again in its destructor.
    KVRegionMapScene* m_map;
};
}  // namespace

// Returns an autoreleased scene, or null when loading fails. A failed scene has not been handed to
// the autorelease pool yet, so it is deleted directly. The destructor must therefore cope with a
// scene left at any early return of initWithSave, with its later members still unset.
KVRegionMapScene* KVRegionMapScene::create(CCGGameDb* db, CCGDataDb* data, KVTurnProcessing* turns,
                                           bool withTileMap)
{
    auto* scene = new KVRegionMapScene();
    if (scene->initWithSave(db, data, turns, withTileMap)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// Callbacks go before the data they use: the failure handler and the rollback watch both hold
// lambdas that capture this scene, so they are removed before the models are released.
KVRegionMapScene::~KVRegionMapScene()
{
    sg::SGRemoveCallbackFailureHandler(this);
    dropHeldCommitBox();
    m_rollbackWatch.reset();
    KVESaveRollbackWatch::holdSteps(m_heldSave, false);
    dbfiles::releaseFolder(this);
    // Does nothing if cleanup has stopped the watch already. It must come before the release
    // below, since the scheduler is given the watch's pointer to unschedule it.
    stopFullDiskWatch();
    if (m_fullDiskWatch != nullptr) {
        m_fullDiskWatch->release();
    }
    unregisterRunningGame();
    // Storing null through retainMember gives up the reference taken when the member was set.
    retainMember(m_gameData, static_cast<KV2GameDataModel*>(nullptr));
    retainMember(m_openSpace, static_cast<sg::SGNode*>(nullptr));
    retainMember(m_quadrant, static_cast<KVEMapQuadrantModel*>(nullptr));
    retainMember(m_region, static_cast<KVERegionModel*>(nullptr));
    retainMember(m_factionRanks, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(m_planets, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(m_shipFigure, static_cast<KVMapShipSprite*>(nullptr));
    retainMember(m_hazardRoller, static_cast<KVEWeightedRoller*>(nullptr));
    retainMember(m_quadrantRumor, static_cast<KVERumorQuadrantModel*>(nullptr));
    retainMember(m_spineManager, static_cast<KVSpineManager*>(nullptr));
    retainMember(m_replacedScene, static_cast<sg::SGScene*>(nullptr));
    resetTouches();
}

// The steps depend on one another: the transaction must be open before the load writes, the models
// must be read before the map and ship are built from them, and the failure handler and write
// rules come last, once the game is loaded. After the layer's own init, each refusal leaves its
// reason in m_loadFailure before returning false.
bool KVRegionMapScene::initWithSave(CCGGameDb* db, CCGDataDb* data, KVTurnProcessing* turns, bool withTileMap)
{
    if (!KVLayer::init()) {
        return false;
    }
    m_db = db;
    m_withTileMap = withTileMap;
    retainMember(m_spineManager, KVSpineManager::create());
    m_data = data;
    // A caller may bring its own turn processing. It need not be a KVTurnProcessor, which is why
    // getTurnProcessor can answer null and its users test for that.
    m_turns = turns != nullptr ? turns : ownTurnProcessing();
    KVMapActionRunner::Hooks hooks;
    // The handle is asked for at each call instead of being captured once, so the runner gets
    // whatever the game database holds at that moment.
    hooks.saveDb = [this] { return m_db->getDb(); };
    hooks.travelStep = [this] { rollTravelHazards(); };
    hooks.dueBlock = [this] {
        if (m_turnLink != nullptr) {
            m_turnLink->pushDueBlock();
        }
    };
    // The runner asks this before it serves its queue; a paused map, or something standing over
    // it, answers no.
    hooks.mayServe = [this] { return mapPlaysOn(); };
    hooks.notifyFailure = [](const std::string& text) { sg::SGLog("%s", text.c_str()); };
    hooks.enableInput = [this] { setTouchEnabled(true); };
    hooks.transactionLost = [this] {
        // Back to the last checkpoint; the queue holds until then. A full
        // disk takes its own way back (its notice, its guard against coming
        // back in vain); any other loss the checkpoint's.
        pauseMap();
        checkCaughtFullDisk();
        // A reload already asked for, or a folder notice already set, means the loss has been
        // taken in hand. Going on to the checkpoint as well would handle one loss twice.
        if (m_reloadGameId > 0 || !m_folderNotice.empty()) {
            return;
        }
        if (KVTurnProcessor* processor = getTurnProcessor()) {
            processor->checkTransactionLost("map action");
        }
    };
    // An action the save refused is told with the save's reason, as any
    // step undone under a screen is.
    hooks.takeFailure = [this](const std::exception& failure) {
        if (takeProfileFailure(failure)) {
            // Touches come back only if the game still plays on after the failure was taken.
            if (playsOn()) {
                setTouchEnabled(true);
            }
            return true;
        }
        // Unlike the two other cases, this one does not turn touches on again here.
        if (takeFullDisk(failure)) {
            return true;
        }
        if (!takeUndoneStep(failure)) {
            return false;
        }
        // The map takes touches again, as after any action that failed.
        setTouchEnabled(true);
        return true;
    };
    // The HUD is not set up by initWithSave, so the hooks test for it when they fire and do
    // nothing without it.
    hooks.refreshDate = [this] {
        if (m_hud != nullptr) {
            m_hud->refreshDate();
        }
    };
    hooks.refreshEventList = [this] {
        if (m_hud != nullptr) {
            m_hud->reloadEventList();
            m_hud->refreshAll();
        }
    };
    // The scene owns the runner, so the hooks that capture this scene go when the scene goes.
    m_runner = std::make_unique<KVMapActionRunner>(m_turns, std::move(hooks));

    CppSQLite3DB* sql = db->getDb();
    if (sql == nullptr) {
        m_loadFailure = "the save is not open";
        return false;
    }
    // Loading is a phase of its own: what it writes (the empty cargo rows
    // it purges) is part of the load.
    CppSQLite3DB::WriteScope loading(*sql);
    // The map keeps the save inside one open transaction, which the turn
    // checkpoint commits and reopens; a game loaded mid-transaction keeps it.
    if (sql->isAutoCommit()) {
        sql->execDML("begin transaction");
    }
    KV2GameDataModel* gameData = gamedb::readGameDataModel2(*db, kGameDataRow);
    // A missing row can show as a null model or as a model whose id is -1, so both are tested. The
    // same pair of tests guards most of the single-row reads below.
    if (gameData == nullptr || gameData->getId() == -1) {
        m_loadFailure = "the save holds no game: its GameData table has no row";
        return false;
    }
    retainMember(m_gameData, gameData);
    retainMember(m_factionRanks, gamedb::readCharacterRanksDict(*db));
    m_rollbackWatch = std::make_unique<KVESaveRollbackWatch>(
        *sql, [this](const KVESaveRollbackWatch::Undone& step) { saveUndidStep(step); });
    gamedb::purgeShipCargoEmpty(*db);

    // The game record's region id is the key of a quadrant here; the region proper comes from that
    // quadrant's own region id. The two numbers are not interchangeable: getRegionId on the game
    // data names the quadrant, m_region->getId() the region whose map is shown.
    retainMember(m_quadrant, gamedb::readMapQuadrant(*db, gameData->getRegionId()));
    retainMember(m_region, gamedb::readRegion(*db, m_quadrant->getRegionId()));
    retainMember(m_planets, gamedb::readMapPlanetsDictByRegion(*db, m_region->getId()));
    if (withTileMap) {
        buildMap();
    }
    // Where the ship was left: landed at a zone (state 48) or in orbit of a
    // world (state 60).
    KVEGameStateModel* landed = db->readGameState(48);
    // The state's status holds the id of the zone; the row's existence is what says that the ship
    // has landed. State 60 below works the same way with the id of a world.
    if (landed != nullptr && landed->getId() != -1) {
        landedZoneId = landed->getStateStatus();
        setLandedZone(gamedb::readMapZone(*db, landedZoneId));
    }
    KVEGameStateModel* orbit = db->readGameState(60);
    if (orbit != nullptr && orbit->getId() != -1) {
        orbitWorldId = orbit->getStateStatus();
        KVEMapPlanetModel* planet = gamedb::readMapPlanet(*db, m_quadrant->getRegionId(), orbitWorldId);
        if (planet != nullptr && planet->getId() != -1) {
            // Kept for getCurrentFactionId, which falls back on the world in orbit when the ship
            // is not landed at a zone.
            localFactionCache = planet->getFactionId();
        }
    }
    // With no tile map asked for, or one that could not be built, the geometry is still empty. A
    // size of 96 by 64 gives the tile checks bounds to work with: tile (95, 63) lies inside, (96,
    // 0) outside.
    if (m_geometry.mapWidth == 0) {
        m_geometry.mapWidth = 96;
        m_geometry.mapHeight = 64;
    }

    m_world.hazardDieSides = 46;
    // Must come before the calls below: the hazard table reads the figure's id and effect totals,
    // and travelToWaypoint asks whether the figure is moving.
    if (!setUpShipFigure(false)) {
        m_loadFailure = "the captain's ship could not be set up from the save";
        return false;
    }
    KVMapShipSprite* figure = m_shipFigure;
    rebuildHazardTable();
    placeShipFigure();
    // False only shows where a stored course leads; the ship does not set off by being loaded.
    travelToWaypoint(false);
    jumpHover();
    // The map starts half zoomed, centred on the ship.
    setScale(0.5f);
    // The zoom has to be set first, because centerMapOn works out its target from the current
    // scale.
    centerMapOn(positionForTileCoord({figure->getTileX(), figure->getTileY()}), true, false);
    // A click that closed the screen before must not land on the new map.
    setTouchEnabled(false);
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(kInputDelay),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVRegionMapScene::endInputDelay))));
    interruptionState = 0;
    if (sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault()) {
        musicMuted = settings->getBoolForKey("mute_music", false);
        sfxMuted = settings->getBoolForKey("mute_sfx", false) ? 1 : 0;
    }
    KVECoreDataModel* activeGame = getActiveGame();
    NativeInterface().trackPageView("qv_event_load", m_region->getId(), gameData->getDifficult(),
                                    activeGame != nullptr ? activeGame->getId() : 0, gameData->getTurn());
    // The region's music id doubles as the argument of the story check; a region whose id is zero
    // or less is not checked.
    if (m_region->getMusicId() > 0) {
        checkRegionStory(m_region->getMusicId());
    }
    const int difficulty = gameData->getDifficult();
    // Leaderboards are looked up for difficulties 1 to 7 alone; 0 or 8 passes without a lookup.
    if (difficulty >= 1 && difficulty <= 7) {
        AchievementsSingleton::getInstance()->findLeaderboard(difficulty);
    }
    // The queue waits until the scene has fully entered.
    m_runner->paused = true;
    MapAction banner = MapAction::ofType(maptype::kBanner);
    banner.firstId = 0;
    // The runner was paused just above, so the banner waits in the queue and is not served during
    // loading.
    pushMapAction(banner);
    scheduleUpdate();
    registerRunningGame();
    // Registered under this scene's pointer, which the destructor uses to remove it again.
    sg::SGAddCallbackFailureHandler(this, [this](const std::exception& failure) { return takeCaughtFailure(failure); });
    // The failure counts as they stand at the end of loading. Against these marks a later failure
    // shows as a higher count, while those from before are not taken for new ones.
    m_diskFullsSeen = m_db->getDb() != nullptr ? m_db->getDb()->diskFullFailures() : 0;
    m_allDiskFullsSeen = CppSQLite3DB::allDiskFullFailures();
    m_unwritableSeen = m_db->getDb() != nullptr ? m_db->getDb()->unwritableFailures() : 0;
    // The map holds the reference that new gives and releases it in the destructor. The watch does
    // not run yet: startFullDiskWatch schedules it.
    m_fullDiskWatch = new KVFullDiskWatch(this);
    // Loaded, the game is in play: from here on every write of its save is
    // a step.
    sql->requireSteps(true);
    return true;
}

// The flag keeps a second call from scheduling the watch twice. The watch is null on a scene whose
// loading failed, and then there is nothing to start.
void KVRegionMapScene::startFullDiskWatch()
{
    if (m_watchingFullDisk || m_fullDiskWatch == nullptr) {
        return;
    }
    m_watchingFullDisk = true;
    sg::SGDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(KVFullDiskWatch::check), m_fullDiskWatch, 0.0f, false);
}

// Can be called any number of times; only the first call after a start reaches the scheduler. Both
// cleanup and the destructor rely on this.
void KVRegionMapScene::stopFullDiskWatch()
{
    if (!m_watchingFullDisk) {
        return;
    }
    m_watchingFullDisk = false;
    sg::SGDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(KVFullDiskWatch::check),
                                                                        m_fullDiskWatch);
}

void KVRegionMapScene::cleanup()
{
    // Cleaned up, the map is out of the game for good: its save may go.
    stopFullDiskWatch();
    dropHeldCommitBox();
    KVLayer::cleanup();
}

// Replaces the tile map with that of m_region, so m_region and m_quadrant must be current before
// the call. The batch, the mark layer and the banner layer are children of the old tile map and go
// with it, hence their pointers are cleared at once. After a failed build they stay null and
// m_geometry keeps its former value, so users of these layers must test them.
void KVRegionMapScene::buildMap()
{
    removeChildByTag(kTileMapTag, true);
    m_layers = KVRegionTileMapLayers{};
    m_mapBatch = nullptr;
    m_markLayer = nullptr;
    m_bannerLayer = nullptr;
    sg::SGTMXTiledMap* map = sg::SGTMXTiledMap::create(m_region->getTmxPath().c_str());
    const int quadrantId = m_quadrant->getId();
    // Tells the layer builder whether this quadrant has a gate in the given direction. The
    // region's map is shared by its quadrants, so which of its gates are active depends on the
    // quadrant.
    auto gateActive = [this, quadrantId](int direction) {
        KVEMapGateModel* gate = gamedb::readMapGateForQuadDir(*m_db, quadrantId, direction);
        return gate != nullptr && gate->getId() != -1;
    };
    if (map == nullptr || !buildRegionTileMapLayers(map, gateActive, m_layers)) {
        sg::SGLog("Region map %s could not be built", m_region->getTmxPath().c_str());
        // The builder may have filled some layers before it gave up; emptying them makes worldIdAt
        // and gateDirAt answer 0 rather than read from a map that is not shown.
        m_layers = KVRegionTileMapLayers{};
        return;
    }
    // getTileMap and the removal at the top of this method find the map by this tag.
    map->setTag(kTileMapTag);
    addChild(map);
    m_geometry = m_layers.geometry;
    setRegionTileMap(map);
    setBlocksLayer(m_layers.blocks);
    setBlocksObjectGroup(m_layers.blocksGroup);

    m_mapBatch = sg::SGSpriteBatchNode::create(sheetpages::kMapBatch, 29);
    if (m_mapBatch != nullptr) {
        map->addChild(m_mapBatch, 15);
    }
    m_markLayer = sg::SGLayer::create();
    map->addChild(m_markLayer, 15);
    // The small banners lie on another sheet than the map's batch.
    m_bannerLayer = sg::SGNode::create();
    map->addChild(m_bannerLayer, 15);
    // Comes after the batch node is made, because buildGateFigure adds its sprite there and
    // returns without drawing when there is no batch.
    for (const KVTileMapObjectRect& gate : m_layers.activeGateRects) {
        buildGateFigure(gate.x, gate.y, gate.width, gate.height);
    }
    const sg::SGSize window = sg::SGDirector::sharedDirector()->getWinSize();
    if (sg::SGParticleSystemQuad* stars = sg::SGParticleSystemQuad::create("peffs/peff_kickstarter_starfield.plist")) {
        // The stars drift with the map as it pans and zooms.
        stars->setAutoRemoveOnFinish(true);
        stars->setPositionType(sg::kSGPositionTypeRelative);
        stars->setScale(5.0f);
        stars->setPosition(sg::SGPoint(window.width * 0.5f, window.height * 0.5f));
        map->addChild(stars, 2);
    }
    // Portraits and views of other screens make room for the map's own.
    sg::SGTextureCache* textures = sg::SGTextureCache::sharedTextureCache();
    for (const char* folder : {"dialogs/", "characters/", "ships/", "planets/"}) {
        textures->removeTexturesContaining(folder);
    }
    const float contentHeight = map->getContentSize().height;
    if (contentHeight > 0.0f) {
        // The farthest zoom is the one at which the map's height just fills the window: a window
        // 768 high over a map 3072 high gives 0.25. A map without height leaves the former limit
        // in place.
        minimumScale = window.height / contentHeight;
    }
    addBackdrop(map);
    addOpenSpace(map);
}

namespace {

// The region's picture as it lies under the map: scaled to the map's height,
// tinted on the even regions.
sg::SGSprite* regionPicture(sg::SGNode* map, KVERegionModel* region)
{
    sg::SGSprite* picture = sg::SGSprite::create("tiles/rmap_galaxy_1.jpg");
    const float mapHeight = map->getContentSize().height;
    // Both heights enter the division below, so a missing picture or a height of zero gives null,
    // and the callers then draw nothing.
    if (picture == nullptr || mapHeight <= 0.0f || picture->getContentSize().height <= 0.0f) {
        return nullptr;
    }
    picture->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
    if (region != nullptr && region->getId() % 2 == 0) {
        picture->setColor(sg::sgc3(255, 110, 75));
    }
    // One factor for both directions keeps the picture's proportions: a picture 1024 high under a
    // map 3072 high is drawn at 3, its width tripled too.
    picture->setScale(mapHeight / picture->getContentSize().height);
    return picture;
}

}  // namespace

void KVRegionMapScene::addBackdrop(sg::SGNode* map)
{
    // One picture under the whole map, scaled to its height; the picture is
    // drawn wider than any region map, so it covers the map's width too.
    sg::SGSprite* background = regionPicture(map, m_region);
    if (background == nullptr) {
        return;
    }
    background->setPosition(sg::SGPoint(0.0f, 0.0f));
    // Order -1 puts the picture below the stars at 2 and the marks at 15.
    map->addChild(background, -1);
}

void KVRegionMapScene::addOpenSpace(sg::SGNode* map)
{
    // The map pans until the region's edge reaches the window's middle
    // (setPosition holds it there), and zooms out until its height fills the
    // window: beyond the region's picture the window shows the same nebula,
    // the picture turned over at each of its edges, so that the clouds run
    // on across the edge without a seam. Half a window beyond the picture at
    // the farthest zoom is less than one picture.
    sg::SGNode* space = sg::SGNode::create();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // The middle cell stays empty, since addBackdrop already puts the unflipped picture
            // there. The eight around it are made here.
            sg::SGSprite* picture = dx == 0 && dy == 0 ? nullptr : regionPicture(map, m_region);
            if (picture == nullptr) {
                continue;
            }
            const float w = picture->getContentSize().width * picture->getScaleX();
            const float h = picture->getContentSize().height * picture->getScaleY();
            // A neighbour to the left or right is mirrored sideways, one above or below upside
            // down, and a corner both ways, so that the touching edges show the same pixels.
            picture->setFlipX(dx != 0);
            picture->setFlipY(dy != 0);
            // The anchor is the lower left corner, so whole widths and heights line the pictures
            // up. With a scaled picture of 3000 by 2000 and the map at the origin, the cell dx =
            // -1, dy = 1 starts at (-3000, 2000).
            picture->setPosition(sg::SGPoint(map->getPosition().x + static_cast<float>(dx) * w,
                                             map->getPosition().y + static_cast<float>(dy) * h));
            space->addChild(picture);
        }
    }
    // Held by the scene but not added as a child, so it is drawn only where visit calls it. A
    // rebuilt map replaces it here.
    retainMember(m_openSpace, space);
}

void KVRegionMapScene::visit()
{
    followSaveInJumpHover();
    // Drawn before the map, with the map's own placing and zoom: not a child
    // of the tile map, whose one picture is the backdrop.
    if (isVisible() && m_openSpace != nullptr) {
        // Anchor, content size, position and scale all enter a node's transform. If one were left
        // out, the nebula would slide against the map as it pans or zooms.
        m_openSpace->ignoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
        m_openSpace->setContentSize(getContentSize());
        m_openSpace->setAnchorPoint(getAnchorPoint());
        m_openSpace->setPosition(getPosition());
        m_openSpace->setScaleX(getScaleX());
        m_openSpace->setScaleY(getScaleY());
        m_openSpace->visit();
    }
    KVLayer::visit();
}

// Takes the gate's rectangle in the tile map's coordinates and sets a turning, animated gate in
// its middle. Without the batch or the first frame the gate is simply not drawn.
void KVRegionMapScene::buildGateFigure(float x, float y, float width, float height)
{
    if (m_mapBatch == nullptr) {
        return;
    }
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    sg::SGSprite* gate = sg::SGSprite::createWithSpriteFrameName("frame_hyperwarp_0028.png");
    if (gate == nullptr) {
        return;
    }
    // A ping-pong over the gate's frames: up from 29 to 70, back down to 30.
    sg::SGArray* loop = sg::SGArray::create();
    // The name is built with two fixed zeros, so it fits indices of two digits: 29 gives
    // frame_hyperwarp_0029.png. A frame missing from the cache is skipped and the loop gets
    // shorter.
    auto addFrame = [frames, loop](int index) {
        const std::string name = "frame_hyperwarp_00" + std::to_string(index) + ".png";
        if (sg::SGSpriteFrame* frame = frames->spriteFrameByName(name.c_str())) {
            loop->addObject(frame);
        }
    };
    for (int i = 29; i <= 70; ++i) {
        addFrame(i);
    }
    // The way back leaves out 70 and 29, the two turning points. Otherwise each would stand twice
    // in a row when the loop turns or repeats. With all frames present that makes 42 up and 40
    // down, 82 in all.
    for (int i = 69; i >= 30; --i) {
        addFrame(i);
    }
    if (loop->count() > 0) {
        gate->runAction(sg::SGRepeatForever::create(sg::SGAnimate::create(sg::SGAnimation::create(loop, 0.25f))));
    }
    // A random starting angle from 0 to 359 keeps several gates from turning in unison.
    gate->setRotation(static_cast<float>(nextRandomValue() % 360));
    gate->runAction(sg::SGRepeatForever::create(sg::SGRotateBy::create(180.0f, 365.0f, 365.0f)));
    gate->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    // The middle of the rectangle: x 640 with a width of 64 puts the gate at 672.
    gate->setPosition(sg::SGPoint(x + width * 0.5f, y + height * 0.5f));
    m_mapBatch->addChild(gate, 100, kGateFigureTag);
}

// Null while no tile map is built. The cast is there for the lookup by tag, which changes nothing.
sg::SGNode* KVRegionMapScene::getTileMap() const
{
    return const_cast<KVRegionMapScene*>(this)->getChildByTag(kTileMapTag);
}

sg::SGPoint KVRegionMapScene::positionForTileCoord(const KVTilePoint& tile) const
{
    float x = 0.0f;
    float y = 0.0f;
    m_geometry.positionForTileCoord(tile, x, y);
    return sg::SGPoint(x, y);
}

void KVRegionMapScene::centerMapOn(sg::SGPoint point, bool immediate, bool centred)
{
    const float s = getScale();
    const sg::SGSize window = sg::SGDirector::sharedDirector()->getWinSize();
    sg::SGPoint centre(s * window.width * 0.5f, s * window.height * 0.5f);
    // A list open over the map's left side moves the centre into what the
    // list leaves free.
    m_overlayShiftInPlace = 0.0f;
    if (m_mapHud != nullptr && m_mapHud->isOverlayShift()) {
        // setPosition reads this same shift when it holds the map at the edge, so it has to be
        // settled before the layer moves. The shift is in window units and is not scaled.
        m_overlayShiftInPlace = static_cast<float>(m_mapHud->getOverlayWidth() / 2);
        centre.x += m_overlayShiftInPlace;
    }
    const sg::SGPoint target(centre.x - point.x * s, centre.y - point.y * s);
    // The target as asked for, before setPosition corrects it at the edge.
    m_lastCentringTarget = target;
    if (immediate) {
        setPosition(target);
        mapCentred = centred;
        return;
    }
    m_centringPanRunning = true;
    // Marks the runner busy for the length of the pan; endCentringPan lifts it.
    m_runner->busy = true;
    m_pendingCentred = centred;
    // A pan still under way is stopped first, or two moves would pull at the layer together. Its
    // closing callback then does not come, and the new pan's callback does the work for both.
    stopActionByTag(kCameraFollowTag);
    sg::SGAction* pan = sg::SGSequence::create(
        sg::SGEaseInOut::create(sg::SGMoveTo::create(0.6f, target), 2.0f),
        sg::SGCallFunc::create(this, callfunc_selector(KVRegionMapScene::endCentringPan)));
    pan->setTag(kCameraFollowTag);
    runAction(pan);
}

// Moves the layer, then corrects it so that the region's edge does not pass the middle of the
// visible window. The new position is set first because the region's rectangle is measured through
// the layer's transform. The correction goes straight to the base class, as a call to this method
// would start over. Before the geometry is known there is nothing to hold to, and the position
// stays as given.
void KVRegionMapScene::setPosition(const sg::SGPoint& position)
{
    KVLayer::setPosition(position);
    const float regionWidth = static_cast<float>(m_geometry.mapWidth) * m_geometry.tileWidth;
    const float regionHeight = static_cast<float>(m_geometry.mapHeight) * m_geometry.tileHeight;
    if (regionWidth <= 0.0f || regionHeight <= 0.0f) {
        return;
    }
    // The middle of what the window shows of the map: a list open over its
    // side moves it into what the list leaves free, as the centring does.
    const sg::SGSize window = sg::SGDirector::sharedDirector()->getWinSize();
    const float middleX = window.width * 0.5f + m_overlayShiftInPlace;
    const float middleY = window.height * 0.5f;
    const sg::SGRect region = sg::SGRectApplyAffineTransform(
        sg::SGRect(0.0f, 0.0f, regionWidth, regionHeight), nodeToParentTransform());
    // Gives the shift that brings a passed edge back to the middle. With the middle at 512, a
    // region from 600 to 3000 is moved by -88 and one from -2000 to 400 by 112. A region that
    // spans the middle gets 0.
    auto held = [](float low, float high, float middle) {
        if (low > middle) {
            return middle - low;
        }
        return high < middle ? middle - high : 0.0f;
    };
    const float dx = held(region.getMinX(), region.getMaxX(), middleX);
    const float dy = held(region.getMinY(), region.getMaxY(), middleY);
    if (dx != 0.0f || dy != 0.0f) {
        KVLayer::setPosition(sg::SGPoint(position.x + dx, position.y + dy));
    }
}

// Last step of the pan's sequence. The centred flag is taken over only now, since until the pan
// ends the map is still on its way.
void KVRegionMapScene::endCentringPan()
{
    m_centringPanRunning = false;
    m_runner->busy = false;
    mapCentred = m_pendingCentred;
}

// Ends the wait that initWithSave began when it switched touches off.
void KVRegionMapScene::endInputDelay()
{
    m_inputDelayOver = true;
    setTouchEnabled(true);
}

// Reads the place afresh and rebuilds what hangs on it. The quadrant leads to the region and the
// region to its worlds, so the three reads keep this order, and the map is built only after them.
void KVRegionMapScene::enterCurrentQuadrant()
{
    // Where the game record now puts the ship: its quadrant, region and
    // worlds, the region's map, the ship on it, and the marks.
    retainMember(m_quadrant, gamedb::readMapQuadrant(*m_db, m_gameData->getRegionId()));
    retainMember(m_region, gamedb::readRegion(*m_db, m_quadrant->getRegionId()));
    retainMember(m_planets, gamedb::readMapPlanetsDictByRegion(*m_db, m_region->getId()));
    // A pan or a flight still running aims at points of the old map, so both stop before it is
    // replaced.
    stopActionByTag(kCameraFollowTag);
    m_shipFigure->stopAllActions();
    m_shipFigure->setMoving(false);
    // Both marks belong to the map that buildMap is about to remove.
    m_waypointMarker = nullptr;
    m_courseBar = nullptr;
    buildMap();
    KVEGameShipModel* ship = m_shipFigure->getShip();
    KVTilePoint tile{ship->getTileX(), ship->getTileY()};
    // The stored tile may lie outside this region's map; the figure is then put on tile (1, 1), so
    // that placing and centring have a real tile to work from.
    if (!m_geometry.isValidTile(tile)) {
        tile = {1, 1};
    }
    m_shipFigure->setTileX(tile.x);
    m_shipFigure->setTileY(tile.y);
    placeShipFigure();
    if (quadrantArrivalFlag) {
        attachEngineEffects();
        if (m_hud != nullptr) {
            m_hud->refreshAll();
        }
    }
    setScale(0.5f);
    centerMapOn(positionForTileCoord(tile), true, false);
    travelToWaypoint(false);
    buildMapMarks();
    // The table depends on the new quadrant's faction, so the one from the last quadrant no longer
    // holds.
    rebuildHazardTable();
}

// Null when the turn processing is of another kind, for instance one brought in by the caller of
// create. Callers must test the result.
KVTurnProcessor* KVRegionMapScene::getTurnProcessor()
{
    return dynamic_cast<KVTurnProcessor*>(m_turns);
}

void KVRegionMapScene::commitSaveTransaction()
{
    if (KVTurnProcessor* processor = getTurnProcessor()) {
        processor->commitSaveTransaction();
    }
}

// The map object is the current quadrant; 0 stands for none.
int KVRegionMapScene::getCurrentMapObjectId()
{
    KVEMapQuadrantModel* quadrant = getCurrentQuadrant();
    return quadrant != nullptr ? quadrant->getId() : 0;
}

// The pointer leads into the story processor itself, so it is good only as long as m_turns is.
KV2BlockEngineDelegate* KVRegionMapScene::getBlockEngineDelegate()
{
    auto* story = dynamic_cast<KVTurnStoryProcessor*>(m_turns);
    return story != nullptr ? &story->blockEngineDelegate() : nullptr;
}

// The lower bounds belong to the map and the upper ones do not: on a map 96 tiles wide, x = 95 is
// inside and x = 96 outside.
bool KVRegionMapScene::isTileInBounds(sg::SGPoint tile)
{
    // The geometry also covers a map loaded without its tile map.
    return tile.x >= 0.0f && tile.y >= 0.0f && tile.x < static_cast<float>(m_geometry.mapWidth) &&
           tile.y < static_cast<float>(m_geometry.mapHeight);
}

// The tile's number in the worlds layer is taken directly as the world's id. An empty tile has the
// number 0 in a TMX map, so 0 means no world, as it does for a missing layer or a tile off the
// map.
int KVRegionMapScene::worldIdAt(const KVTilePoint& tile) const
{
    if (m_layers.worlds == nullptr || !m_geometry.isValidTile(tile)) {
        return 0;
    }
    return static_cast<int>(m_layers.worlds->tileGIDAt(sg::SGPoint(static_cast<float>(tile.x), static_cast<float>(tile.y))));
}

// Works as worldIdAt does, with the gates layer's tile number taken as the gate's direction and 0
// for none.
int KVRegionMapScene::gateDirAt(const KVTilePoint& tile) const
{
    if (m_layers.gates == nullptr || !m_geometry.isValidTile(tile)) {
        return 0;
    }
    return static_cast<int>(m_layers.gates->tileGIDAt(sg::SGPoint(static_cast<float>(tile.x), static_cast<float>(tile.y))));
}

// Factions 0, 50 and 51 get a rank made on the spot and are not looked up in the table. A faction
// missing from the table gets the rank of faction 0, so rebuildHazardTable can read a standing
// from the result without a test.
KVECharacterRankModel* KVRegionMapScene::rankModelForFaction(int factionId)
{
    if (factionId == 0 || factionId == 50 || factionId == 51) {
        return KVECharacterRankModel::createForFaction(factionId);
    }
    auto* rank = m_factionRanks != nullptr
                     ? static_cast<KVECharacterRankModel*>(m_factionRanks->objectForKey(factionId))
                     : nullptr;
    return rank != nullptr ? rank : KVECharacterRankModel::createForFaction(0);
}

// Picks at random among the hostile factions. If there are none, a die with nine sides names the
// faction, whatever its standing. That second way can give null, when no ranks are loaded or the
// rolled one is missing.
KVECharacterRankModel* KVRegionMapScene::pickHostileFactionRank()
{
    sg::SGArray* hostile = sg::SGArray::create();
    if (m_factionRanks != nullptr) {
        SGDICT_FOREACH(m_factionRanks, element)
        {
            auto* rank = static_cast<KVECharacterRankModel*>(element->getObject());
            // Both limits are strict: a standing of -31 with id 9 counts as hostile, while a
            // standing of -30 or an id of 10 does not.
            if (rank->getRep() < -30 && rank->getId() < 10) {
                hostile->addObject(rank);
            }
        }
    }
    if (hostile->count() > 0) {
        auto* picked = static_cast<KVECharacterRankModel*>(hostile->randomObject());
        return picked != nullptr ? picked : KVECharacterRankModel::createForFaction(0);
    }
    const int faction = rollDie(9);
    return m_factionRanks != nullptr ? static_cast<KVECharacterRankModel*>(m_factionRanks->objectForKey(faction))
                                     : nullptr;
}

// Keeps the zone's faction and not the zone. A null or missing zone stores -1, which
// getCurrentFactionId reads as not landed.
void KVRegionMapScene::setLandedZone(KVEMapZoneModel* zone)
{
    landedZoneFactionId = (zone != nullptr && zone->getId() != -1) ? zone->getFactionId() : -1;
}

// The nearest place decides: the landed zone, then the world in orbit, then the quadrant. The mark
// for unknown is -1 and not 0, so a zone or world of faction 0 still ends the search.
int KVRegionMapScene::getCurrentFactionId() const
{
    if (landedZoneFactionId != -1) {
        return landedZoneFactionId;
    }
    if (localFactionCache != -1) {
        return localFactionCache;
    }
    return m_quadrant != nullptr ? m_quadrant->getFactionId() : 0;
}

int KVRegionMapScene::getHeldRowThirdColumn() const
{
    // The rumour as the last entry read it: none held yet is none at all.
    KVERumorQuadrantModel* rumor = m_quadrantRumor;
    return (rumor != nullptr && rumor->getId() != -1) ? rumor->getRumorType() : 0;
}

// Gathers what the odds depend on and replaces the roller. rollTravelHazards goes on using the
// table as last built, so the turn, cargo and standing in it are those of the last rebuild.
void KVRegionMapScene::rebuildHazardTable()
{
    KVHazardTableInputs in;
    const int shipId = m_shipFigure->getFigureId();
    in.cloakBonus = m_shipFigure->getEffectTotals()->getCloakBonus();
    in.cargo51 = gamedb::sumShipCargoByTypeFaction(*m_db, shipId, 51, 50);
    in.cargo61 = gamedb::sumShipCargoByTypeFaction(*m_db, shipId, 61, 51);
    in.turn = m_gameData->getTurn();
    const int rumor = getHeldRowThirdColumn();
    // A type of 0 is how getHeldRowThirdColumn says that no rumour is held.
    in.hasRumor = rumor != 0;
    in.rumorType = rumor;
    in.hostileIndex = m_gameData->getHostileIndex();
    in.quadrantFactionRep = rankModelForFaction(m_quadrant->getFactionId())->getRep();
    // The bare existence of the state's row counts here; its status is not looked at. The same
    // goes for state 31.
    in.gameState99 = m_db->readGameState(99)->getId() != -1;
    in.gameState31 = m_db->readGameState(31)->getId() != -1;
    retainMember(m_hazardRoller, buildHazardTable(in));
}

// Refreshes the shared world record from the models, then lets the free function of the same name
// roll, with this scene as the last argument to act on. The leading colons are needed there,
// because inside the class the plain name means this method.
void KVRegionMapScene::rollTravelHazards()
{
    m_world.turn = m_gameData->getTurn();
    m_world.hostileIndex = m_gameData->getHostileIndex();
    m_world.minLevel = m_region->getMinLevel();
    m_world.maxLevel = m_region->getMaxLevel();
    m_world.quadrantFactionId = m_quadrant->getFactionId();
    m_world.rumorType = getHeldRowThirdColumn();
    m_world.hasRumor = m_world.rumorType != 0;
    // The interruption state goes in with the call and is copied back after it, since the roll
    // works on m_world and not on the scene's own member.
    m_world.interruptionState = interruptionState;
    ::rollTravelHazards(hazardShipOf(m_shipFigure), m_world, m_hazardRoller, *this);
    interruptionState = m_world.interruptionState;
    // The step's turns and fuel go to the save at once, so that every screen
    // that reads the save (and the HUD after it) sees what the step cost.
    m_db->updateGameData(m_gameData);
    gamedb::updateGameShipCombat(*m_db, m_shipFigure->getShip());
}

// Takes the new totals and not the differences. Only the models change here; rollTravelHazards
// writes both to the save at its end.
void KVRegionMapScene::applyStepCosts(int turn, int fuel)
{
    m_gameData->setTurn(turn);
    m_shipFigure->getShip()->setFuel(fuel);
}

// A short-lived helper made afresh for each use. It holds a callback into this scene's queue, so
// it must not be kept longer than the scene.
KVCourseRows KVRegionMapScene::courseRows()
{
    return KVCourseRows(*m_db, m_gameData, m_shipFigure, [this](const MapAction& a) { pushMapAction(a); });
}

// Turns the next step of the stored route into a tile on this region's map. The quadrant is tested
// before the world, so a step that names both leads to the gate. On false the target is left as it
// was.
bool KVRegionMapScene::routeTarget(KVTilePoint& target)
{
    KVEGamePathStepModel* step = gamedb::readGamePathStep(*m_db);
    if (step == nullptr || step->getId() == -1) {
        return false;
    }
    const int regionId = m_region->getId();
    if (step->getQuadrantId() != 0) {
        KVEMapGateModel* gate = gamedb::readMapGateForQuadPair(*m_db, m_gameData->getRegionId(), step->getQuadrantId());
        if (gate == nullptr || gate->getId() == -1) {
            return false;
        }
        // A gate row holds a direction for each of its two ends, and the one wanted is on the side
        // where the ship is now. With quadrant 7 as the first end, direction 3, and 12 as the
        // second, direction 1, a step to 12 takes 3 and a step to 7 takes 1.
        const int direction =
            gate->getQuadrant1_id() == step->getQuadrantId() ? gate->getQuadrant2_dir() : gate->getQuadrant1_dir();
        KVERegionMapGateModel* tile = gamedb::readRegionMapGate(*m_db, regionId, direction);
        if (tile == nullptr || tile->getId() == -1) {
            return false;
        }
        target = {tile->getTileX(), tile->getTileY()};
        return true;
    }
    if (step->getWorldId() != 0) {
        KVERegionMapWorldModel* tile = gamedb::readRegionMapWorld(*m_db, regionId, step->getWorldId());
        if (tile == nullptr || tile->getId() == -1) {
            return false;
        }
        target = {tile->getTileX(), tile->getTileY()};
        return true;
    }
    return false;
}

// Called during a flight, it breaks the flight off and does nothing more. Otherwise it finds the
// target, sets out for it when go is true, or just shows it when go is false. An interruption that
// is still open blocks both.
void KVRegionMapScene::travelToWaypoint(bool go)
{
    if (m_shipFigure->isMoving()) {
        abortNavigation();
        if (m_markLayer != nullptr) {
            m_markLayer->setVisible(true);
        }
        return;
    }
    if (interruptionState != 0) {
        return;
    }
    mapCentred = false;
    KVEGameShipModel* ship = m_shipFigure->getShip();
    KVTilePoint target{ship->getDestTileX(), ship->getDestTileY()};
    bool haveTarget = true;
    bool fromRoute = false;
    // The ship's own destination comes first; one off the map counts as not set, and then the
    // route is asked.
    if (!m_geometry.isValidTile(target)) {
        KVEGamePathStepModel* step = gamedb::readGamePathStep(*m_db);
        if (step == nullptr || step->getId() == -1) {
            // Nowhere to go: the map comes back to the ship.
            haveTarget = false;
            // Centres at once and marks the map as centred, which undoes the false set above for
            // this one case.
            centerMapOn(positionForTileCoord({m_shipFigure->getTileX(), m_shipFigure->getTileY()}), true, true);
        } else {
            // A route step whose gate or world has no tile is passed over.
            haveTarget = routeTarget(target);
            fromRoute = haveTarget;
        }
    }
    if (haveTarget) {
        if (go) {
            setCourse(target);
        } else if (fromRoute) {
            // Only a target found on the route needs storing; one read from the ship is there
            // already.
            courseRows().storeDestination(target.x, target.y);
        }
        placeWaypoint(positionForTileCoord(target));
    }
    if (m_hud != nullptr) {
        m_hud->refreshDate();
    }
}

// Gathers the facts, leaves the decision to decideMapTap and carries it out. The caller passes the
// world and gate under the tile, with 0 for none as worldIdAt and gateDirAt give it, and gets the
// decision back.
KVMapTap KVRegionMapScene::tapTile(const KVTilePoint& tile, bool rightButton, int worldId, int gateDir)
{
    KVMapTapInput in;
    in.rightButton = rightButton;
    in.idle = isIdle();
    in.shipMoving = m_shipFigure->isMoving();
    in.worldId = worldId;
    in.gateDir = gateDir;
    in.onShipTile = tile.x == m_shipFigure->getTileX() && tile.y == m_shipFigure->getTileY();
    const KVMapTap tap = decideMapTap(in);
    switch (tap) {
    // The arrival is queued and not carried out here, so it waits its turn behind actions already
    // in the runner. The gate jump below does the same.
    case KVMapTap::Arrive: {
        MapAction arrival = MapAction::ofType(maptype::kArrival);
        arrival.firstId = worldId;
        arrival.secondId = 0;
        pushMapAction(arrival);
        playSoundEffect(1);
        break;
    }
    case KVMapTap::GateJump: {
        MapAction jump = MapAction::ofType(maptype::kGateJump);
        jump.firstId = gateDir;
        pushMapAction(jump);
        playSoundEffect(1);
        break;
    }
    case KVMapTap::SendOrSetWaypoint:
        // With the setting on, the tap stores and marks the destination without setting a course;
        // with it off, the course is set straight away.
        if (rightClickSetsWaypoint) {
            courseRows().storeDestination(tile.x, tile.y);
            placeWaypointMarker();
            // The footer gives the distance to the new waypoint.
            if (m_hud != nullptr) {
                m_hud->refreshDate();
            }
        } else {
            setCourse(tile);
        }
        playSoundEffect(1);
        break;
    case KVMapTap::AbortCourse:
        abortNavigation();
        playSoundEffect(24);
        break;
    case KVMapTap::Nothing: break;
    }
    return tap;
}

// Draws one at random from the ship's talents for this action. With none ready the result keeps
// its defaults, so callers should look at the model before using the other fields.
KVReadyTalent KVRegionMapScene::readyTalent(int turn, int talentAction, int shipId)
{
    KVReadyTalent ready;
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*m_db, turn, talentAction, shipId);
    if (talent == nullptr || talent->getId() == -1) {
        return ready;
    }
    ready.model = talent;
    ready.gameTalentId = talent->getGameTalentId();
    ready.gameCharacterId = talent->getGameCharacterId();
    ready.talentType = talent->getTalentType();
    ready.jobName = m_data->readJobConfigName(talent->getJobType(), true);
    ready.talentName = talent->getTalentName();
    // A std::string cannot be built from a null pointer, so a talent without an image name gets an
    // empty one.
    const char* icon = talent->getButtonImageName();
    ready.iconName = icon != nullptr ? icon : "";
    return ready;
}

void KVRegionMapScene::markTalentUsed(int gameTalentId, int turn)
{
    // The query takes the turn before the talent, the reverse of this method. Both are plain
    // integers, so the compiler would not notice a swap.
    gamedb::updateGameTalentUsedTurn(*m_db, turn, gameTalentId);
}

int KVRegionMapScene::countReadyTalents(int talentAction, int shipId, int turn)
{
    // This query wants the action, the ship and then the turn, while the one in readyTalent wants
    // the turn first.
    return gamedb::countGameTalentByTypeCooldown(*m_db, talentAction, shipId, turn);
}

// Without turn processing there is no checkpoint to run, and that counts as success.
bool KVRegionMapScene::runTurnCheckpoint()
{
    return m_turns == nullptr || m_turns->runTurnCheckpoint();
}

// Asks, before more is played, whether the save could still be written. False means that the game
// has to stop, either because a folder notice is already set or because this call has just stopped
// it.
bool KVRegionMapScene::saveFolderTakesWrites()
{
    if (!m_folderNotice.empty()) {
        return false;
    }
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    KVECoreDataModel* game = getActiveGame();
    // In these cases the folder is not tested and the answer is yes: there is no open save, a
    // reload is already asked for, another map is the running game, or no stored game is active.
    if (save == nullptr || !save->isOpen() || m_reloadGameId > 0 || KVRegionMap::runningGame() != this ||
        game == nullptr || game->getId() <= 0) {
        return true;
    }
    const std::string path = m_db->getDatabasePath();
    // Zero means that writes are taken; any other value is an error number, which strerror puts
    // into words for the log.
    const int refused = dbfiles::folderRefusesWrites(path);
    if (refused == 0) {
        return true;
    }
    sg::SGLog("The save's folder takes no writes (%s): the game stops before more is played unsaved",
              std::strerror(refused));
    stopForUnwritableFolder(path, {refused, {}});
    return false;
}

// Nothing is worked out here: the score goes on to the turn processing, and without one the call
// has no effect.
void KVRegionMapScene::applyBlockCode(KVEGameScoreModel* score)
{
    if (m_turns != nullptr) {
        m_turns->scoreDidChange(score);
    }
}

void KVRegionMapScene::addShipsLogEntry(KVEShipsLogModel* entry, bool immediate)
{
    if (m_turns != nullptr) {
        m_turns->postShipsLogEntry(entry, immediate);
    }
}

void KVRegionMapScene::giveTrait(int gameCharacterId, int eventKind, bool positive)
{
    if (m_turns != nullptr) {
        // An id of zero or less, or a missing figure, gives a null member, and the call below is
        // made all the same.
        KVEGameCharacterModel* member =
            gameCharacterId > 0 && m_shipFigure != nullptr ? m_shipFigure->getCrewMember(gameCharacterId) : nullptr;
        m_turns->driftCrewTrait(member, eventKind, positive);
    }
}

int KVRegionMapScene::grantCrewExperience(int amount, int count)
{
    return m_turns != nullptr ? m_turns->gainCrewExperience(amount, count) : 0;
}

int KVRegionMapScene::grantScienceRecords(const KVReadyTalent& talent, int turn)
{
    // Records of the xeno faction from a world picked at random, as many as
    // the talent holder's command earns.
    KVEGameCharacterModel* holder = m_shipFigure->getCrewMember(talent.gameCharacterId);
    KVEGameRecordModel* record = KVEGameRecordModel::create();
    record->setFactionId(50);
    KVEMapPlanetModel* planet = gamedb::readMapPlanetRandom(*m_db);
    // A record is written even when no world could be read; its planet id is then -1.
    record->setPlanetId(planet != nullptr ? planet->getId() : -1);
    // If the holder is not found among the crew, the roll is made with a command of 0.
    record->setRecordCount(rollHalfToFull(holder != nullptr ? holder->getSkCommand() : 0));
    record->setTurnCreated(turn);
    gamedb::insertGameRecord(*m_db, record);
    return record->getRecordCount();
}

int KVRegionMapScene::lowSpiritCrewCount(int shipId)
{
    sg::SGArray* low = gamedb::readShipCrewWithSpiritBelow(*m_db, shipId, kLowSpiritLimit);
    return low != nullptr ? static_cast<int>(low->count()) : 0;
}

int KVRegionMapScene::officerCount(int shipId)
{
    return gamedb::countGameCharacterOfficersByShip(*m_db, shipId);
}

int KVRegionMapScene::randomFactionId()
{
    return gamedb::readMapFactionRandom(*m_db, 0)->getId();
}

int KVRegionMapScene::randomFactionAnyId()
{
    return gamedb::readMapFactionRandomAny(*m_db)->getId();
}

void KVRegionMapScene::playSoundEffect(int id)
{
    // Muting is tested here, so callers of this method need not ask. The leading colons reach the
    // free function, which this method's name would otherwise hide.
    if (sfxMuted == 0) {
        ::playSoundEffect(id, false);
    }
}

// Switches the director's touch dispatcher as well as this layer, so switching off silences
// touches for other screens too. Code that turns it off must make sure that something turns it on
// again, as endInputDelay does after loading.
void KVRegionMapScene::setTouchEnabled(bool enabled)
{
    touchEnabled = enabled;
    KVLayer::setTouchEnabled(enabled);
    if (sg::SGDirector* director = sg::SGDirector::sharedDirector()) {
        if (sg::SGTouchDispatcher* touch = director->getTouchDispatcher()) {
            touch->setDispatchEvents(enabled);
        }
    }
}

spine::SkeletonAnimation* KVRegionMapScene::loadSkeleton(const std::string& skeletonFile, const std::string& atlasFile)
{
    // Skeleton data are kept by their own file, so two figures drawn from
    // one atlas each get their own skeleton.
    return m_spineManager != nullptr ? m_spineManager->loadSkeleton(skeletonFile, atlasFile) : nullptr;
}

std::shared_ptr<spine::Atlas> KVRegionMapScene::loadAtlas(const std::string& atlasFile)
{
    return m_spineManager != nullptr ? m_spineManager->getAtlas(atlasFile) : nullptr;
}

// Stricter than the test in update: the map's own pause stops the queue here, while the ship may
// still fly.
bool KVRegionMapScene::mapPlaysOn() const
{
    return !m_runner->paused && kvtop::mayPlayOn(this, playWaitsToBeSaved());
}

void KVRegionMapScene::update(float dt)
{
    // The map's own pause (a banner) lets the ship fly on; what stands over
    // the map holds it, so that no step is flown that nothing plays.
    // Held again at every frame: the figure's own entry resumes its actions.
    const bool held = !kvtop::mayPlayOn(this, playWaitsToBeSaved());
    // While held, the figure is paused anew at each frame. The resume runs once, in the first
    // frame after the hold ends, so a figure that this method did not pause is left alone.
    if (m_shipFigure != nullptr && (held || m_courseHeld)) {
        sg::SGActionManager* actions = sg::SGDirector::sharedDirector()->getActionManager();
        if (held) {
            actions->pauseTarget(m_shipFigure);
        } else {
            actions->resumeTarget(m_shipFigure);
        }
        m_courseHeld = held;
    }
    // The runner is updated even while the ship is held; its mayServe hook asks mapPlaysOn whether
    // actions may be served.
    m_runner->update(dt);
}
