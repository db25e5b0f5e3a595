#include "map/KVRegionMapScene.h"

#include <cmath>

#include "app/KVSoundEffects.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "input/SGTouchDispatcher.h"
#include "map/KVMapShipSprite.h"
#include "map/KVShipFigureSetup.h"
#include "models/world/KVEGamePathStepModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapGateModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXTiledMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVEWeightedRoller.h"
#include "turn/KVTurnProcessing.h"

namespace {
constexpr int kGameDataRow = 1;
constexpr int kLowSpiritLimit = 25;

template <class T>
void retainSceneField(T*& field, T* value)
{
    if (field == value) {
        return;
    }
    if (value != nullptr) {
        value->retain();
    }
    if (field != nullptr) {
        field->release();
    }
    field = value;
}
}  // namespace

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

KVRegionMapScene::~KVRegionMapScene()
{
    retainSceneField(m_gameData, static_cast<KV2GameDataModel*>(nullptr));
    retainSceneField(m_quadrant, static_cast<KVEMapQuadrantModel*>(nullptr));
    retainSceneField(m_region, static_cast<KVERegionModel*>(nullptr));
    retainSceneField(m_factionRanks, static_cast<sg::SGDictionary*>(nullptr));
    retainSceneField(m_planets, static_cast<sg::SGDictionary*>(nullptr));
    retainSceneField(m_shipFigure, static_cast<KVMapShipSprite*>(nullptr));
    retainSceneField(m_hazardRoller, static_cast<KVEWeightedRoller*>(nullptr));
}

bool KVRegionMapScene::initWithSave(CCGGameDb* db, CCGDataDb* data, KVTurnProcessing* turns, bool withTileMap)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    m_db = db;
    m_data = data;
    m_turns = turns;
    KVMapActionRunner::Hooks hooks;
    hooks.saveDb = [this] { return m_db->getDb(); };
    hooks.travelStep = [this] { rollTravelHazards(); };
    hooks.notifyFailure = [](const std::string& text) { sg::SGLog("%s", text.c_str()); };
    hooks.enableInput = [this] { setTouchEnabled(true); };
    m_runner = std::make_unique<KVMapActionRunner>(turns, std::move(hooks));

    CppSQLite3DB* sql = db->getDb();
    if (sql == nullptr) {
        return false;
    }
    // The map keeps the save inside one open transaction, which the turn
    // checkpoint commits and reopens; a game loaded mid-transaction keeps it.
    if (sql->isAutoCommit()) {
        sql->execDML("begin transaction");
    }
    KV2GameDataModel* gameData = db->readGameDataModel2(kGameDataRow);
    if (gameData == nullptr || gameData->getId() == -1) {
        return false;
    }
    retainSceneField(m_gameData, gameData);
    retainSceneField(m_factionRanks, db->readCharacterRanksDict());
    db->purgeShipCargoEmpty();

    retainSceneField(m_quadrant, db->readMapQuadrant(gameData->getRegionId()));
    retainSceneField(m_region, db->readRegion(m_quadrant->getRegionId()));
    retainSceneField(m_planets, db->readMapPlanetsDictByRegion(m_region->getId()));
    if (withTileMap) {
        buildMap();
    }
    // Where the ship was left: landed at a zone (state 48) or in orbit of a
    // world (state 60).
    KVEGameStateModel* landed = db->readGameState(48);
    if (landed != nullptr && landed->getId() != -1) {
        landedZoneId = landed->getStateStatus();
        KVEMapZoneModel* zone = db->readMapZone(landedZoneId);
        landedZoneFactionId = (zone != nullptr && zone->getId() != -1) ? zone->getFactionId() : -1;
    }
    KVEGameStateModel* orbit = db->readGameState(60);
    if (orbit != nullptr && orbit->getId() != -1) {
        orbitWorldId = orbit->getStateStatus();
        KVEMapPlanetModel* planet = db->readMapPlanet(m_quadrant->getRegionId(), orbitWorldId);
        if (planet != nullptr && planet->getId() != -1) {
            localFactionCache = planet->getFactionId();
        }
    }
    if (m_geometry.mapWidth == 0) {
        m_geometry.mapWidth = 96;
        m_geometry.mapHeight = 64;
    }

    m_world.hazardDieSides = 46;
    KVMapShipSprite* figure = setUpShipFigureRows(*db, *data, gameData->getTurn(), m_geometry.mapWidth,
                                                  m_geometry.mapHeight, m_world.hazardDieSides);
    if (figure == nullptr) {
        return false;
    }
    retainSceneField(m_shipFigure, figure);
    rebuildHazardTable();
    interruptionState = 0;
    // The queue waits until the scene has fully entered.
    m_runner->paused = true;
    MapAction banner = MapAction::ofType(maptype::kBanner);
    banner.firstId = 0;
    pushMapAction(banner);
    scheduleUpdate();
    return true;
}

void KVRegionMapScene::buildMap()
{
    removeChildByTag(kTileMapTag, true);
    m_layers = KVRegionTileMapLayers{};
    sg::SGTMXTiledMap* map = sg::SGTMXTiledMap::create(m_region->getTmxPath().c_str());
    const int quadrantId = m_quadrant->getId();
    auto gateActive = [this, quadrantId](int direction) {
        KVEMapGateModel* gate = m_db->readMapGateForQuadDir(quadrantId, direction);
        return gate != nullptr && gate->getId() != -1;
    };
    if (map == nullptr || !buildRegionTileMapLayers(map, gateActive, m_layers)) {
        sg::SGLog("Region map %s could not be built", m_region->getTmxPath().c_str());
        m_layers = KVRegionTileMapLayers{};
        return;
    }
    map->setTag(kTileMapTag);
    addChild(map);
    m_geometry = m_layers.geometry;
}

int KVRegionMapScene::worldIdAt(const KVTilePoint& tile) const
{
    if (m_layers.worlds == nullptr || !m_geometry.isValidTile(tile)) {
        return 0;
    }
    return static_cast<int>(m_layers.worlds->tileGIDAt(sg::SGPoint(static_cast<float>(tile.x), static_cast<float>(tile.y))));
}

int KVRegionMapScene::gateDirAt(const KVTilePoint& tile) const
{
    if (m_layers.gates == nullptr || !m_geometry.isValidTile(tile)) {
        return 0;
    }
    return static_cast<int>(m_layers.gates->tileGIDAt(sg::SGPoint(static_cast<float>(tile.x), static_cast<float>(tile.y))));
}

void KVRegionMapScene::onEnterTransitionDidFinish()
{
    sg::SGLayer::onEnterTransitionDidFinish();
    resumeMap();
    setTouchEnabled(true);
}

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
    KVERumorQuadrantModel* rumor = m_db->readRumorQuadrantByRegion(m_gameData->getRegionId());
    return (rumor != nullptr && rumor->getId() != -1) ? rumor->getRumorType() : 0;
}

void KVRegionMapScene::rebuildHazardTable()
{
    KVHazardTableInputs in;
    const int shipId = m_shipFigure->getFigureId();
    in.cloakBonus = m_shipFigure->getEffectTotals()->getCloakBonus();
    in.cargo51 = m_db->sumShipCargoByTypeFaction(shipId, 51, 50);
    in.cargo61 = m_db->sumShipCargoByTypeFaction(shipId, 61, 51);
    in.turn = m_gameData->getTurn();
    const int rumor = getHeldRowThirdColumn();
    in.hasRumor = rumor != 0;
    in.rumorType = rumor;
    in.hostileIndex = m_gameData->getHostileIndex();
    in.quadrantFactionRep = rankModelForFaction(m_quadrant->getFactionId())->getRep();
    in.gameState99 = m_db->readGameState(99)->getId() != -1;
    in.gameState31 = m_db->readGameState(31)->getId() != -1;
    retainSceneField(m_hazardRoller, buildHazardTable(in));
}

KVHazardShip KVRegionMapScene::hazardShip() const
{
    KVHazardShip ship;
    const KVMapShipSprite* f = m_shipFigure;
    ship.shipId = f->getFigureId();
    ship.fuel = f->getShip()->getFuel();
    const KVEShipComponentModel* summary = f->getShipSummary();
    ship.reqPilot = summary->getSkPilot();
    ship.reqShipOps = summary->getSkShipOps();
    ship.reqElectronics = summary->getSkElectronics();
    ship.reqNavigation = summary->getSkNavigation();
    ship.medicalRating = summary->getMedicalRating();
    ship.shipEngineId = summary->getShipEngineId();
    auto skills = [](const KVEJobModel* job) {
        KVHazardShip::Skills s;
        s.tactics = job->getSkTactics();
        s.pilot = job->getSkPilot();
        s.shipOps = job->getSkShipOps();
        s.repair = job->getSkRepair();
        s.electronics = job->getSkElectronics();
        s.navigation = job->getSkNavigation();
        s.doctor = job->getSkDoctor();
        s.command = job->getSkCommand();
        s.intimidate = job->getSkIntimidate();
        return s;
    };
    ship.crew = skills(f->getCrewJobSkills());
    ship.bonus = skills(f->getBonusJobSkills());
    if (const KVEShipEngineModel* engine = f->getEngine()) {
        ship.shipSpeed = engine->getShipSpeed();
        ship.mapFuelCost = engine->getMapFuelCost();
        ship.safetyRating = engine->getSafetyRating();
    }
    ship.engineSafety = f->getEffectTotals()->getEngineSafety();
    ship.radRes = f->getEffectTotals()->getRadRes();
    ship.crewCount = f->getCrew() != nullptr ? static_cast<int>(f->getCrew()->count()) : 0;
    ship.compartmentCount = f->getCompartments() != nullptr ? static_cast<int>(f->getCompartments()->count()) : 0;
    ship.averageSpirit = f->getAverageSpirit();
    return ship;
}

void KVRegionMapScene::rollTravelHazards()
{
    m_world.turn = m_gameData->getTurn();
    m_world.hostileIndex = m_gameData->getHostileIndex();
    m_world.minLevel = m_region->getMinLevel();
    m_world.maxLevel = m_region->getMaxLevel();
    m_world.quadrantFactionId = m_quadrant->getFactionId();
    m_world.rumorType = getHeldRowThirdColumn();
    m_world.hasRumor = m_world.rumorType != 0;
    m_world.interruptionState = interruptionState;
    const KVHazardStepResult result = ::rollTravelHazards(hazardShip(), m_world, m_hazardRoller, *this);
    interruptionState = m_world.interruptionState;
    m_gameData->setTurn(m_world.turn);
    m_shipFigure->getShip()->setFuel(result.fuelAfter);
}

KVCourseRows KVRegionMapScene::courseRows()
{
    return KVCourseRows(*m_db, m_gameData, m_shipFigure, [this](const MapAction& a) { pushMapAction(a); });
}

int KVRegionMapScene::setCourse(const KVTilePoint& tile)
{
    const int steps = courseRows().startCourse(tile.x, tile.y, landedZoneId, orbitWorldId);
    // The figure's move runs these as timed actions; each counted step
    // queues its hazard roll.
    for (int i = 0; i < steps; ++i) {
        pushMapAction(MapAction::ofType(maptype::kTravelStep));
    }
    return steps;
}

void KVRegionMapScene::finishCourse(const KVTilePoint& tile, int facingDir, int worldId, int gateDir)
{
    courseRows().endCourse(tile.x, tile.y, facingDir, true, worldId, gateDir);
}

void KVRegionMapScene::endCourse(bool arrive)
{
    courseRows().endCourse(m_shipFigure->getTileX(), m_shipFigure->getTileY(), m_shipFigure->getShip()->getFacingDir(),
                           arrive, 0, 0);
}

void KVRegionMapScene::abortNavigation()
{
    courseRows().abortCourse(m_shipFigure->getTileX(), m_shipFigure->getTileY(),
                             m_shipFigure->getShip()->getFacingDir());
}

bool KVRegionMapScene::routeTarget(KVTilePoint& target)
{
    KVEGamePathStepModel* step = m_db->readGamePathStep();
    if (step == nullptr || step->getId() == -1) {
        return false;
    }
    const int regionId = m_region->getId();
    if (step->getQuadrantId() != 0) {
        KVEMapGateModel* gate = m_db->readMapGateForQuadPair(m_gameData->getRegionId(), step->getQuadrantId());
        if (gate == nullptr || gate->getId() == -1) {
            return false;
        }
        const int direction =
            gate->getQuadrant1_id() == step->getQuadrantId() ? gate->getQuadrant2_dir() : gate->getQuadrant1_dir();
        KVERegionMapGateModel* tile = m_db->readRegionMapGate(regionId, direction);
        if (tile == nullptr || tile->getId() == -1) {
            return false;
        }
        target = {tile->getTileX(), tile->getTileY()};
        return true;
    }
    if (step->getWorldId() != 0) {
        KVERegionMapWorldModel* tile = m_db->readRegionMapWorld(regionId, step->getWorldId());
        if (tile == nullptr || tile->getId() == -1) {
            return false;
        }
        target = {tile->getTileX(), tile->getTileY()};
        return true;
    }
    return false;
}

void KVRegionMapScene::startNavigation(bool go)
{
    if (m_shipFigure->isMoving()) {
        abortNavigation();
        return;
    }
    if (interruptionState != 0) {
        return;
    }
    KVEGameShipModel* ship = m_shipFigure->getShip();
    KVTilePoint target{ship->getDestTileX(), ship->getDestTileY()};
    bool fromRoute = false;
    if (!m_geometry.isValidTile(target)) {
        if (!routeTarget(target)) {
            return;
        }
        fromRoute = true;
    }
    if (go) {
        setCourse(target);
    } else if (fromRoute) {
        courseRows().storeDestination(target.x, target.y);
    }
}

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
        if (rightClickSetsWaypoint) {
            courseRows().storeDestination(tile.x, tile.y);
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

KVReadyTalent KVRegionMapScene::readyTalent(int, int, int)
{
    // Crew talents come with the crew-management operations; none is
    // ready until they read the save.
    return KVReadyTalent{};
}

void KVRegionMapScene::markTalentUsed(int, int) {}

int KVRegionMapScene::countReadyTalents(int, int, int) { return 0; }

void KVRegionMapScene::runTurnCheckpoint()
{
    if (m_turns != nullptr) {
        m_turns->runTurnCheckpoint();
    }
}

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
        KVEGameCharacterModel* member =
            gameCharacterId > 0 && m_shipFigure != nullptr ? m_shipFigure->getCrewMember(gameCharacterId) : nullptr;
        m_turns->driftCrewTrait(member, eventKind, positive);
    }
}

int KVRegionMapScene::grantCrewExperience(int amount, int count)
{
    return m_turns != nullptr ? m_turns->gainCrewExperience(amount, count) : 0;
}

int KVRegionMapScene::grantScienceRecords(const KVReadyTalent&, int) { return 0; }

int KVRegionMapScene::lowSpiritCrewCount(int shipId)
{
    sg::SGArray* low = m_db->readShipCrewWithSpiritBelow(shipId, kLowSpiritLimit);
    return low != nullptr ? static_cast<int>(low->count()) : 0;
}

int KVRegionMapScene::officerCount(int shipId) { return m_db->countGameCharacterOfficersByShip(shipId); }

int KVRegionMapScene::randomFactionId() { return m_db->readMapFactionRandom(0)->getId(); }

int KVRegionMapScene::randomFactionAnyId() { return m_db->readMapFactionRandomAny()->getId(); }

void KVRegionMapScene::playSoundEffect(int id)
{
    if (sfxMuted == 0) {
        ::playSoundEffect(id, false);
    }
}

void KVRegionMapScene::setTouchEnabled(bool enabled)
{
    touchEnabled = enabled;
    if (sg::SGDirector* director = sg::SGDirector::sharedDirector()) {
        if (sg::SGTouchDispatcher* touch = director->getTouchDispatcher()) {
            touch->setDispatchEvents(enabled);
        }
    }
}
