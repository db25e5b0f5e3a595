// One region-map frame of a running game on the shipped galaxy map_1: the
// map's queue steps every frame (the timer is due), serving a travel step's
// hazard roll under its savepoint, with the ship on a course across the
// largest region map, the course bar's heading and the tiles under the
// ship and around every world of the region computed as the frame does.
// The second case is the whole frame's update on the built tile map: the
// same queue step, then every running action of the map's nodes (the ship
// flying its course with the camera following and its counted steps, the
// course bar, the turning gate and system marks) with every world marked
// (names, zone types, banners, services, known missions, contacts and
// rumours) on the region of the most worlds. It needs a GL window (xvfb-run
// without a display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "common/BenchGLSession.h"
#include "common/BenchWritableFolder.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "actions/SGScheduler.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "state/KVMapShipSprite.h"
#include "map/KVCourse.h"
#include "map/KVRegionMapScene.h"
#include "rules/KVRandom.h"
#include "support/SGFileUtils.h"
#include "turn/KVTurnProcessing.h"

namespace {

// The turn processing's handlers, doing nothing: the frame measures the map.
class QuietTurns : public KVTurnProcessing {
public:
    void handleStoryEvent(const MapAction&) override {}
    void openShipStatus() override {}
    void openGalacticMap(MapAction) override {}
    void openAtlas(const MapAction&) override {}
    void openFactions(const MapAction&) override {}
    void openCrewManifest() override {}
    void handleArrival(const MapAction&) override {}
    void handleGateJump(const MapAction&) override {}
    void refreshEventList() override {}
    void refreshDate() override {}
    void handleMutiny() override {}
    void routePendingCombat(bool) override {}
    void handleShipContact(const MapAction&) override {}
    void handleGameOver() override {}
    bool damageRandomCompartment(int) override { return false; }
    void damageRandomCrew(int, int, bool) override {}
    int gainCrewExperience(int amount, int) override { return amount; }
    void handleSpiritLoss(const MapAction&) override {}
    int lowerSpiritOfCrewMembers(int, int) override { return 0; }
    void handleZoneRoll(const MapAction&) override {}
    void updateGalaxy() override {}
    void handleBanner(const MapAction&) override {}
    void postShipsLogEntry(KVEShipsLogModel*, bool) override {}
    bool driftCrewTrait(KVEGameCharacterModel*, int, bool) override { return false; }
    bool hasReachedStoryPhase(int) override { return false; }
    void arriveInQuadrant(int, int, int) override {}
};

void regionMapFrame(benchmark::State& state)
{
    // Nothing is drawn, but the map's notices (a course beyond the tanks'
    // reach, as this engineless ship's is) make their labels' textures.
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("region-map-bench");
    sg::SGPoolManager::sharedPoolManager()->push();
    {
        CCGDataDb data;
        data.openDatabase(false);
        {
            CCGMapDb map;
            map.openDatabase(1, 2);
            map.closeDatabase();
        }
        CCGGameDb db;
        db.openGameDatabase(1, 1);
        CppSQLite3DB* sql = db.getDb();
        // The largest region map of the galaxy and a quadrant of it.
        const int region = sql->execScalar(
            "SELECT q.regionId FROM MapQuadrant q JOIN data.RegionMapData r ON r._id = q.regionId "
            "ORDER BY r.width * r.height DESC LIMIT 1;",
            1);
        const int quadrant =
            sql->execScalar(("SELECT _id FROM MapQuadrant WHERE regionId = " + std::to_string(region) + " LIMIT 1;").c_str(), 1);
        sql->execDML(("INSERT INTO GameData (_id, turn, regionId) VALUES (1, 600, " + std::to_string(quadrant) + ");").c_str());
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        const int ship = gamedb::createShipDatabase(db, 1, 4, 4, "Bench");
        gamedb::updateShipActive(db, ship);
        sql->execDML(("UPDATE GameShip SET fuel = 1000000 WHERE _id = " + std::to_string(ship) + ";").c_str());

        QuietTurns turns;
        KVRegionMapScene* scene = KVRegionMapScene::create(&db, &data, &turns);
        KVRegionMapGeometry geometry = scene->geometry();
        geometry.mapWidth = sql->execScalar(("SELECT width FROM data.RegionMapData WHERE _id = " + std::to_string(region) + ";").c_str(), 96);
        geometry.mapHeight = sql->execScalar(("SELECT height FROM data.RegionMapData WHERE _id = " + std::to_string(region) + ";").c_str(), 64);
        scene->setGeometry(geometry);
        scene->resumeMap();
        scene->setCourse({geometry.mapWidth - 2, geometry.mapHeight - 2});
        setRandomState(7);
        std::vector<KVTilePoint> worlds;
        for (int i = 0; i < 40; ++i) {
            worlds.push_back({(i * 7) % geometry.mapWidth, (i * 5) % geometry.mapHeight});
        }
        auto worldAt = [](const KVTilePoint& t) { return (t.x * 31 + t.y) % 5 == 0 ? 1 : 0; };
        float x = 0.0f;
        for (auto _ : state) {
            sg::SGPoolManager::sharedPoolManager()->push();
            scene->pushMapAction(MapAction::ofType(maptype::kTravelStep));
            scene->runner().queueTimer = scene->runner().queueInterval;
            scene->update(1.0f / 60.0f);
            // The ship's move and course bar.
            x += 0.025f;
            float px = 0.0f, py = 0.0f;
            geometry.positionForTileCoord({static_cast<int>(x) % geometry.mapWidth, 4}, px, py);
            benchmark::DoNotOptimize(courseHeading(px, py, 100.0f, 100.0f));
            benchmark::DoNotOptimize(geometry.tileCoordForPosition(px, py));
            for (const KVTilePoint& w : worlds) {
                benchmark::DoNotOptimize(geometry.worldTilesAround(w, worldAt));
            }
            sg::SGPoolManager::sharedPoolManager()->pop();
        }
        db.closeDatabase();
        data.closeDatabase();
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
}

BENCHMARK(regionMapFrame)->Unit(benchmark::kMicrosecond);

void regionMapFrameNodes(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("region-map-nodes-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    {
        CCGDataDb data;
        data.openDatabase(false);
        {
            CCGMapDb map;
            map.openDatabase(1, 2);
            map.closeDatabase();
        }
        CCGGameDb db;
        db.openGameDatabase(1, 1);
        CppSQLite3DB* sql = db.getDb();
        // The region maps are all of one size: the one with the most worlds.
        const std::string region = std::to_string(sql->execScalar(
            "SELECT q.regionId FROM MapQuadrant q JOIN data.RegionMapWorld w ON w.regionId = q.regionId "
            "GROUP BY q.regionId ORDER BY COUNT(*) DESC LIMIT 1;",
            1));
        const int quadrant =
            sql->execScalar(("SELECT _id FROM MapQuadrant WHERE regionId = " + region + " LIMIT 1;").c_str(), 1);
        sql->execDML(("INSERT INTO GameData (_id, turn, regionId) VALUES (1, 600, " + std::to_string(quadrant) + ");").c_str());
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        // Every world of the region with a known rumour, mission step and contact.
        sql->execDML("INSERT INTO GameMission (_id) VALUES (1);");
        sql->execDML(("INSERT INTO RumorPlanet (mapPlanetId, rumorType, characterKnows) SELECT _id, 2, 1 FROM "
                      "map.MapPlanet WHERE regionId = " + region + ";").c_str());
        sql->execDML(("INSERT INTO GameMissionStep (missionId, mapZoneId, characterKnows) SELECT 1, z._id, 2 FROM "
                      "map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId WHERE p.regionId = " + region + ";").c_str());
        sql->execDML(("INSERT INTO GameContact (contactId, mapZoneId, characterKnows, factionId) SELECT 1, z._id, 1, "
                      "z.factionId FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId WHERE p.regionId = " +
                      region + ";").c_str());
        const int width = sql->execScalar(("SELECT width FROM data.RegionMapData WHERE _id = " + region + ";").c_str(), 96);
        const int height = sql->execScalar(("SELECT height FROM data.RegionMapData WHERE _id = " + region + ";").c_str(), 64);
        const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
        gamedb::updateShipActive(db, ship);
        sql->execDML(("UPDATE GameShip SET fuel = 1000000 WHERE _id = " + std::to_string(ship) + ";").c_str());

        QuietTurns turns;
        sg::SGScene* scene = sg::SGScene::create();
        KVRegionMapScene* map = KVRegionMapScene::create(&db, &data, &turns, true);
        if (map == nullptr || map->getTileMap() == nullptr) {
            state.SkipWithError("the region map could not be built");
            db.closeDatabase();
            data.closeDatabase();
            return;
        }
        scene->addChild(map);
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        state.counters["marks"] = static_cast<double>(map->getMapBatch()->getChildrenCount());
        const KVTilePoint ends[2] = {{width - 3, height - 3}, {2, 2}};
        int leg = 0;
        map->setCourse(ends[leg]);
        setRandomState(7);
        sg::SGScheduler* scheduler = director->getScheduler();
        for (auto _ : state) {
            sg::SGPoolManager::sharedPoolManager()->push();
            if (!map->getShipFigure()->isMoving()) {
                leg = 1 - leg;
                map->setCourse(ends[leg]);
            }
            map->runner().queue() = KVMapActionQueue();
            map->pushMapAction(MapAction::ofType(maptype::kTravelStep));
            map->runner().queueTimer = map->runner().queueInterval;
            // The queue step and every action of the map's nodes.
            scheduler->update(1.0f / 60.0f);
            sg::SGPoolManager::sharedPoolManager()->pop();
        }
        scene->onExitTransitionDidStart();
        scene->onExit();
        db.closeDatabase();
        data.closeDatabase();
    }
}

BENCHMARK(regionMapFrameNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
