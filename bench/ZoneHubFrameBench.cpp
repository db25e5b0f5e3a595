// One frame of a landed zone's hub on the shipped galaxy map_1: the scheduler
// step and the draw of the hub with its full service panel, the zone panel
// with known contacts and mission steps, the event list with entries and the
// HUD bar. It needs a GL window (xvfb-run without a display).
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
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGFileUtils.h"
#include "zone/KVZone.h"

namespace {

// Builds a small save around one zone picked from the galaxy, opens that zone's hub in a scene and
// times single frames of it. The rows for the game, mission, contacts and ship go in before the
// hub is created, so that it has them to read. The scene is entered and left by hand here instead
// of being run by the director, and only the scheduler is borrowed from it. Teardown runs in the
// reverse order of setup, because the hub is built on the map scene and that scene is given both
// databases.
void zoneHubFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("zone-hub-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    {
        CCGDataDb data;
        data.openDatabase(false);
        {
            // This object is closed again before the game database opens. The queries below reach
            // the galaxy through the game database's own connection, under the schema name map.
            CCGMapDb map;
            map.openDatabase(1, 2);
            map.closeDatabase();
        }
        CCGGameDb db;
        db.openGameDatabase(1, 1);
        CppSQLite3DB* sql = db.getDb();
        // An inhabited zone with a starport, and its quadrant.
        const int zone = sql->execScalar(
            "SELECT _id FROM map.MapZone WHERE zoneType <> 9 ORDER BY starportRating DESC LIMIT 1;", 1);
        // Follows the zone to its planet and on to a quadrant in the planet's region. The result
        // is what goes into GameData.regionId below.
        const int quadrant = sql->execScalar(
            ("SELECT q._id FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId JOIN MapQuadrant q ON "
             "q.regionId = p.regionId WHERE z._id = " + std::to_string(zone) + " LIMIT 1;").c_str(),
            1);
        sql->execDML(("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 600, " + std::to_string(quadrant) +
                      ", 50000);").c_str());
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        sql->execDML(("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");").c_str());
        // Turn 600 falls between the mission's turns 590 and 700, and the steps below refer to it
        // as mission 1.
        sql->execDML("INSERT INTO GameMission (_id, createdTurn, endTurn, missionTitle) VALUES (1, 590, 700, 'Bench');");
        for (int i = 0; i < 3; ++i) {
            // The contact ids come out as 2, 7 and 12, all placed in the chosen zone and marked as
            // known.
            sql->execDML(("INSERT INTO GameContact (contactId, mapZoneId, characterKnows, factionId, displayName) "
                          "VALUES (" + std::to_string(2 + i * 5) + ", " + std::to_string(zone) + ", 1, 1, 'Contact');").c_str());
            sql->execDML(("INSERT INTO GameMissionStep (missionId, mapZoneId, characterKnows, missionActionId, "
                          "stepTitle) VALUES (1, " + std::to_string(zone) + ", 2, 14, 'Step');").c_str());
        }
        const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
        gamedb::updateShipActive(db, ship);
        sql->execDML(("UPDATE GameShip SET fuel = 10, fuelMax = 100 WHERE _id = " + std::to_string(ship) + ";").c_str());

        KVRegionMapScene* map = KVRegionMapScene::create(&db, &data, nullptr, false);
        KVZone* hub = map != nullptr ? KVZone::create(zone, map) : nullptr;
        if (hub == nullptr) {
            // This return skips the teardown at the end of the block, so the databases are closed
            // here.
            state.SkipWithError("the hub could not be made");
            db.closeDatabase();
            data.closeDatabase();
            return;
        }
        // Holds the map scene for as long as the hub uses it; the matching release comes after the
        // hub has left the scene.
        map->retain();
        for (int i = 0; i < 8; ++i) {
            hub->addLogEntry(KVEShipsLogModel::createEntry(600, 34, "Pumped 10 water-fuel into the ship's tanks", ""));
        }
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(hub);
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        sg::SGScheduler* scheduler = director->getScheduler();
        for (auto _ : state) {
            // Each frame gets its own pool, so its temporary objects go at the end of the frame
            // instead of piling up over the run. Objects made before the loop are not in this pool
            // and survive the pop.
            sg::SGPoolManager::sharedPoolManager()->push();
            // A fixed step moves the hub's animations on by the same amount each frame, however
            // long the frame really took.
            scheduler->update(1.0f / 60.0f);
            scene->visit();
            session.endFrame();
            sg::SGPoolManager::sharedPoolManager()->pop();
        }
        // Reports how many contacts and steps the hub holds, which shows whether the rows inserted
        // above reached it.
        state.counters["contacts"] = hub->getContactCount();
        state.counters["steps"] = hub->getMissionStepCount();
        scene->onExitTransitionDidStart();
        scene->onExit();
        // Takes the hub out while the map scene and both databases still exist.
        scene->removeAllChildrenWithCleanup(true);
        map->release();
        db.closeDatabase();
        data.closeDatabase();
    }
}

BENCHMARK(zoneHubFrame)->Apply(sgbench::iterationsFromEnvironment)->Unit(benchmark::kMicrosecond);

}  // namespace
