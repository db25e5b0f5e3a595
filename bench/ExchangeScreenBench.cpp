// The exchange's buy screen on a zone that supplies all 61 goods: opening it
// (the economy row read or rebuilt, the prices, the table of goods), one
// frame of the open screen alone (scheduler step and its draw) and one frame
// of the whole scene with the hub beneath. It needs a GL window (xvfb-run
// without a display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "common/BenchGLSession.h"
#include "common/BenchWritableFolder.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "map/KVRegionMapScene.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "nodes/SGScene.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGFileUtils.h"
#include "trade/KVZoneExchangeBuy.h"
#include "zone/KVZone.h"

namespace {

// The two open measures time the making of the screen, while the two frame measures keep one
// screen open and time its step and draw. Frame visits the screen alone and SceneFrame visits the
// hub as well.
enum class Measure { Open, OpenWithRebuild, Frame, SceneFrame };

// All four benchmarks share this setup, so their figures refer to the same zone, stock and ship.
// Only the timed loop depends on the measure.
void exchangeBench(benchmark::State& state, Measure measure)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("exchange-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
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
    // Map tables are reached through the game connection under the schema name map, so this needs
    // the game database open. The best-rated zone that is not of type 9 is taken.
    const int zone =
        sql->execScalar("SELECT _id FROM map.MapZone WHERE zoneType <> 9 ORDER BY starportRating DESC LIMIT 1;", 1);
    // A lawless zone, so every good is listed.
    sql->execDML(("UPDATE map.MapZone SET lawType = 0, econRating = 20 WHERE _id = " + std::to_string(zone) + ";").c_str());
    // Follows the zone to its planet, then to the quadrant that has the planet's regionId. The
    // quadrant's _id is what goes into the regionId column of GameData below, not the map's own
    // regionId.
    const int quadrant = sql->execScalar(
        ("SELECT q._id FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId JOIN MapQuadrant q ON "
         "q.regionId = p.regionId WHERE z._id = " + std::to_string(zone) + " LIMIT 1;").c_str(),
        1);
    sql->execDML(("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 600, " + std::to_string(quadrant) +
                  ", 500000);").c_str());
    sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
    sql->execDML(("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");").c_str());
    const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
    gamedb::updateShipActive(db, ship);
    KVEGameZoneEconModel* econ = KVEGameZoneEconModel::create();
    econ->setMapZoneId(zone);
    // The same turn as in GameData, so the row counts as current and a plain opening reads it
    // instead of rebuilding it.
    econ->setCreated_turn(600);
    // Resource ids start at 1. The values cycle through 1 to 9, for example 8 gives 9, 9 gives 1
    // and 61 gives 8, so no good is left at zero.
    for (int id = 1; id <= KVEGameZoneEconModel::kResourceCount; ++id) {
        econ->setResourceValue(id, 1 + id % 9);
    }
    const int econId = gamedb::insertGameZoneEcon(db, econ);

    KVRegionMapScene* map = KVRegionMapScene::create(&db, &data, nullptr, false);
    // A null map gives a null hub without calling create, so the one check below covers both
    // failures. At that point nothing has been retained, and only the databases need closing.
    KVZone* hub = map != nullptr ? KVZone::create(zone, map) : nullptr;
    if (hub == nullptr) {
        state.SkipWithError("the hub could not be made");
        db.closeDatabase();
        data.closeDatabase();
        return;
    }
    // The map is not part of the scene, so it needs its own reference for as long as the hub and
    // the buy screen use it. The hub is kept by the scene it is added to.
    map->retain();
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(hub);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    int listed = 0;
    if (measure == Measure::Frame || measure == Measure::SceneFrame) {
        KVZoneExchangeBuy* buy = KVZoneExchangeBuy::open(hub, map, 0, 1);
        // As a child of the hub the screen is reached by the scene's visit too, which lets both
        // frame measures use the same tree.
        hub->addChild(buy, KVZone::kServiceScreenZ);
        listed = buy->getRowCount();
        sg::SGScheduler* scheduler = director->getScheduler();
        for (auto _ : state) {
            sg::SGPoolManager::sharedPoolManager()->push();
            // Both frame measures run the same scheduler step; the difference between their times
            // comes from the visit.
            scheduler->update(1.0f / 60.0f);
            if (measure == Measure::Frame) {
                buy->visit();
            } else {
                scene->visit();
            }
            session.endFrame();
            sg::SGPoolManager::sharedPoolManager()->pop();
        }
    } else {
        for (auto _ : state) {
            if (measure == Measure::OpenWithRebuild) {
                // An old row: the opening rebuilds it from the zone type.
                state.PauseTiming();
                // The row is aged again before each opening, because the previous opening has just
                // rebuilt it. Turn 100 against the game's 600 makes it 500 turns old. The update
                // itself runs with the timer paused.
                sql->execDML(("UPDATE GameZoneEcon SET created_turn = 100 WHERE mapZoneId = " +
                              std::to_string(zone) + ";").c_str());
                state.ResumeTiming();
            }
            sg::SGPoolManager::sharedPoolManager()->push();
            // This screen is not added to the hub, so the pool holds it and the pop ends it. The
            // measure therefore includes tearing the screen down as well as building it.
            KVZoneExchangeBuy* buy = KVZoneExchangeBuy::open(hub, map, 0, 1);
            // The count is read before the pop, while the screen still exists. A failed opening
            // shows up as 0 goods in the counter.
            listed = buy != nullptr ? buy->getRowCount() : 0;
            sg::SGPoolManager::sharedPoolManager()->pop();
        }
    }
    state.counters["goods"] = listed;
    (void)econId;
    scene->onExitTransitionDidStart();
    scene->onExit();
    // The hub was made with the map, and the map with both databases, so they are let go in that
    // order.
    scene->removeAllChildrenWithCleanup(true);
    map->release();
    db.closeDatabase();
    data.closeDatabase();
}

// One thin function per measure gives each its own name in the benchmark report.
void exchangeBuyOpen(benchmark::State& state) { exchangeBench(state, Measure::Open); }
void exchangeBuyOpenRebuilt(benchmark::State& state) { exchangeBench(state, Measure::OpenWithRebuild); }
void exchangeBuyFrame(benchmark::State& state) { exchangeBench(state, Measure::Frame); }
void exchangeOverHubFrame(benchmark::State& state) { exchangeBench(state, Measure::SceneFrame); }

BENCHMARK(exchangeBuyOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(exchangeBuyOpenRebuilt)->Unit(benchmark::kMicrosecond);
BENCHMARK(exchangeBuyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(exchangeOverHubFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
