// One region-map frame of a running game on the shipped galaxy map_1: the
// map's queue steps every frame (the timer is due), serving a travel step's
// hazard roll under its savepoint, with the ship on a course across the
// largest region map, the course bar's heading and the tiles under the
// ship and around every world of the region computed as the frame does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "map/KVMapShipSprite.h"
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
    void handleZoneRoll(const MapAction&) override {}
    void updateGalaxy() override {}
    void handleBanner(const MapAction&) override {}
    void postShipsLogEntry(KVEShipsLogModel*, bool) override {}
    bool driftCrewTrait(KVEGameCharacterModel*, int, bool) override { return false; }
    bool hasReachedStoryPhase(int) override { return false; }
};

void regionMapFrame(benchmark::State& state)
{
    const std::string folder = (std::filesystem::temp_directory_path() / "region-map-bench/").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("SG_WRITABLE_DIR", folder.c_str(), 1);
    sg::SGFileUtils::purgeFileUtils();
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
        const int ship = db.createShipDatabase(1, 4, 4, "Bench");
        db.updateShipActive(ship);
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

}  // namespace
