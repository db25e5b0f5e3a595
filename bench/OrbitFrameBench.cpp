// One frame of the orbit screen on the shipped galaxy map_1: the scheduler
// step and the draw of the orbit of a world of six zones, with its HUD bar,
// operations menu and an event list fed 50 events. It needs a GL window
// (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "common/BenchGLSession.h"
#include "common/BenchIterations.h"
#include "common/BenchWritableFolder.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "map/KVRegionMapScene.h"
#include "models/story/KVEShipsLogModel.h"
#include "nodes/SGScene.h"
#include "orbit/KVWorldOrbit.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGFileUtils.h"

namespace {

// Prepares a game database and an orbit with a filled event list, puts the orbit into a scene of
// its own and times whole frames of it. Each frame advances the scheduler, visits the scene and
// ends the frame through the GL session. No scene is handed to the director; it only supplies the
// scheduler, so this function makes the enter and exit calls on the scene itself. Setup and
// teardown lie outside the timed loop.
void orbitFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    // The folder is prepared before the databases open, because the inserts below use fixed ids
    // such as _id 1.
    sgbench::freshWritableFolder("orbit-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    {
        CCGDataDb data;
        data.openDatabase(false);
        {
            // Opened and closed before the game database, whose connection then serves the map
            // tables under the schema name map.
            CCGMapDb map;
            map.openDatabase(1, 2);
            map.closeDatabase();
        }
        CCGGameDb db;
        db.openGameDatabase(1, 1);
        CppSQLite3DB* sql = db.getDb();
        // A world of the map with a quadrant, given six zones of every kind.
        const int planet = sql->execScalar(
            "SELECT p._id FROM map.MapPlanet p JOIN MapQuadrant q ON q.regionId = p.regionId ORDER BY p._id LIMIT 1;",
            -1);
        // Two ids are in play: the zone and rumor rows use the planet's _id, while the orbit is
        // created from its worldId.
        const int world =
            sql->execScalar(("SELECT worldId FROM map.MapPlanet WHERE _id = " + std::to_string(planet) + ";").c_str(), 1);
        const int quadrant = sql->execScalar(
            ("SELECT q._id FROM map.MapPlanet p JOIN MapQuadrant q ON q.regionId = p.regionId WHERE p._id = " +
             std::to_string(planet) + " LIMIT 1;").c_str(),
            1);
        sql->execDML(("DELETE FROM map.MapZone WHERE planetId = " + std::to_string(planet) + ";").c_str());
        const int types[] = {3, 5, 9, 10, 2, 9};
        // The six zones differ only in their type. They replace the map's own zones, which keeps
        // the amount drawn independent of the planet picked.
        for (int i = 0; i < 6; ++i) {
            sql->execDML(("INSERT INTO map.MapZone (name, planetId, zoneType, econRating, starportRating, "
                          "militaryRating, govRating, spiceRating, lawType, populationRating, explorerRating, "
                          "cacheRating, richnessRating, dangerRating, factionId) VALUES ('Bench Zone', " +
                          std::to_string(planet) + ", " + std::to_string(types[i]) +
                          ", 12, 5, 4, 3, 4, 5, 6, 3, 1, 4, 5, 3);").c_str());
        }
        sql->execDML(("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 600, " + std::to_string(quadrant) +
                      ", 50000);").c_str());
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        // The rumor runs from turn 590 to 900, so it is current at the game's turn 600.
        sql->execDML(("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) "
                      "VALUES (" + std::to_string(planet) + ", 12, 590, 900, 1);").c_str());
        const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
        gamedb::updateShipActive(db, ship);

        KVRegionMapScene* map = KVRegionMapScene::create(&db, &data, nullptr, false);
        KVWorldOrbit* orbit = map != nullptr ? KVWorldOrbit::create(world, map) : nullptr;
        if (orbit == nullptr) {
            state.SkipWithError("the orbit could not be made");
            // Both databases are closed here because the return bypasses the closing calls at the
            // end.
            db.closeDatabase();
            data.closeDatabase();
            return;
        }
        // Only the map is retained by hand; the orbit is held by the scene once it is added as a
        // child.
        map->retain();
        // The events are added before the first timed frame, so the list has the same 50 entries
        // at the start of each run. Their turn, 600, is the one stored in GameData.
        for (int i = 0; i < 50; ++i) {
            orbit->addHudEvent(KVEShipsLogModel::createEntry(600, 18, "A shower of meteorites damaged our ship.", ""));
        }
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(orbit);
        // The enter calls follow the order a director would use: first onEnter, then the end of
        // the transition. Nodes commonly start their actions and scheduled updates on entering, so
        // skipping this could leave the frame with less work than in the game.
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        sg::SGScheduler* scheduler = director->getScheduler();
        for (auto _ : state) {
            // Objects autoreleased during a frame are freed at the pop below, and that cost
            // belongs to the frame's time.
            sg::SGPoolManager::sharedPoolManager()->push();
            // A fixed step of a sixtieth of a second makes animations advance equally per frame,
            // however fast the machine draws.
            scheduler->update(1.0f / 60.0f);
            scene->visit();
            session.endFrame();
            sg::SGPoolManager::sharedPoolManager()->pop();
        }
        // The counters are read before the teardown below removes the orbit from the scene. They
        // record how much was on screen, so that results with different contents are not compared;
        // a null zone array counts as 0.
        sg::SGArray* zones = orbit->getWorldZones();
        state.counters["zones"] = zones != nullptr ? zones->count() : 0;
        state.counters["events"] = map->hudEvents().eventLog()->count();
        scene->onExitTransitionDidStart();
        scene->onExit();
        // The orbit is removed and cleaned up while the map it was created on is still retained;
        // the databases behind the map close last.
        scene->removeAllChildrenWithCleanup(true);
        map->release();
        db.closeDatabase();
        data.closeDatabase();
    }
}

BENCHMARK(orbitFrame)->Apply(sgbench::iterationsFromEnvironment)->Unit(benchmark::kMicrosecond);

}  // namespace
