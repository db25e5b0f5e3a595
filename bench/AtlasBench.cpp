// The Zuza Atlas on the shipped version-2 galaxy, opened for the quadrant
// with the most quadrants within four jumps: the opening (every system in
// reach with its zones, counts and search words, the first filter and sort
// and the first detail panel), and one frame of the open atlas (the
// scheduler step and the draw). It needs a GL window (xvfb-run without a
// display).
#include <benchmark/benchmark.h>

#include <string>

#include "actions/SGScheduler.h"
#include "atlas/KVWorldList.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "common/BenchGLSession.h"
#include "common/BenchWritableFolder.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "map/KVRegionMapScene.h"
#include "nodes/SGScene.h"
#include "sprites/SGSpriteFrameCache.h"

namespace {

// The save of a ship in the busiest quadrant of the galaxy, and its map.
struct AtlasBenchGame {
    CCGDataDb data;
    CCGGameDb db;
    // Stays null until open() has made the scene, which is how the destructor knows whether there
    // is a reference to give back.
    KVRegionMapScene* map = nullptr;
    int quadrant = 0;

    // Fills the save before the map scene is made over it, so the scene is created with the ship,
    // the money and the known planets in place. Returns false when the scene cannot be made; the
    // databases are then still closed by the destructor.
    bool open()
    {
        data.openDatabase(false);
        {
            CCGMapDb mapDb;
            mapDb.openDatabase(1, 2);
            mapDb.closeDatabase();
        }
        db.openGameDatabase(1, 1);
        CppSQLite3DB* sql = db.getDb();
        // Counts the route rows that end in each quadrant and takes the one with the most. Equal
        // counts go to the lowest id, so each run on the same galaxy measures the same quadrant.
        quadrant = sql->execScalar("SELECT quadrant2_id FROM map.MapRouteDistance WHERE jumpCount <= 5 GROUP BY "
                                   "quadrant2_id ORDER BY COUNT(*) DESC, quadrant2_id LIMIT 1;",
                                   1);
        // The chosen quadrant also becomes the save's regionId, so the game stands where the atlas
        // is opened.
        sql->execDML(("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 600, " + std::to_string(quadrant) +
                      ", 50000);")
                         .c_str());
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        sql->execDML("INSERT INTO CharacterRank (factionId, rep, rank, permit, edict, wanted) VALUES (3, 60, 2, 1, 0, 0);");
        const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
        gamedb::updateShipActive(db, ship);
        // Every system of the galaxy seen, so that each zone has its trade words.
        sql->execDML("INSERT INTO GameKnownPlanet (planetId, turnCreated) SELECT _id, 500 FROM map.MapPlanet;");
        map = KVRegionMapScene::create(&db, &data, nullptr, false);
        if (map == nullptr) {
            return false;
        }
        // This reference keeps the map through the pool pops of the benchmark loops; the
        // destructor releases it.
        map->retain();
        return true;
    }
    // The map goes first because it was created with pointers to both databases, which are closed
    // after it.
    ~AtlasBenchGame()
    {
        if (map != nullptr) {
            map->release();
        }
        db.closeDatabase();
        data.closeDatabase();
    }
};

void loadAtlasSheets()
{
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist",
                              "sheets/tradebatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
}

void atlasOpen(benchmark::State& state)
{
    // Declared before the game, so it is destroyed after it: the map is released while the session
    // still exists.
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    // Must come before game.open(), which inserts rows with fixed ids such as _id 1 into the save.
    sgbench::freshWritableFolder("atlas-open-bench");
    loadAtlasSheets();
    AtlasBenchGame game;
    if (!game.open()) {
        state.SkipWithError("the region map could not be made");
        return;
    }
    unsigned entries = 0;
    for (auto _ : state) {
        // A pool for each iteration keeps autoreleased objects from piling up over the run. The
        // pop lies inside the timed loop, so their release counts towards the opening time.
        sg::SGPoolManager::sharedPoolManager()->push();
        KVWorldList* atlas = KVWorldList::create(KVLayerHalfTable::kHostOther, game.quadrant, game.map);
        if (atlas == nullptr) {
            state.SkipWithError("the atlas could not be made");
            // The break skips the pop at the end of the loop body, so the push is balanced here.
            sg::SGPoolManager::sharedPoolManager()->pop();
            break;
        }
        // Read before the pop, since this loop keeps no reference of its own to the atlas.
        entries = atlas->getAllEntries()->count();
        sg::SGPoolManager::sharedPoolManager()->pop();
    }
    // Reports the entry count of the last iteration, or 0 if none finished.
    state.counters["systems"] = entries;
}

// Builds the atlas once, outside the timing, and then measures repeated frames of the same open
// atlas.
void atlasFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("atlas-frame-bench");
    loadAtlasSheets();
    AtlasBenchGame game;
    if (!game.open()) {
        state.SkipWithError("the region map could not be made");
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->retain();
    KVWorldList* atlas = KVWorldList::create(KVLayerHalfTable::kHostOther, game.quadrant, game.map);
    if (atlas == nullptr) {
        state.SkipWithError("the atlas could not be made");
        scene->release();
        return;
    }
    scene->addChild(atlas);
    // The scene is entered by hand instead of being run by the director, and it is left by hand in
    // the mirrored order after the loop.
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    sg::SGScheduler* scheduler = sg::SGDirector::sharedDirector()->getScheduler();
    for (auto _ : state) {
        sg::SGPoolManager::sharedPoolManager()->push();
        // A fixed step of a sixtieth of a second moves the atlas on by the same amount in each
        // iteration, however long the frame really took.
        scheduler->update(1.0f / 60.0f);
        scene->visit();
        session.endFrame();
        sg::SGPoolManager::sharedPoolManager()->pop();
    }
    scene->onExitTransitionDidStart();
    scene->onExit();
    // The atlas is taken out while game.map, which it was created on, is still alive; the game is
    // destroyed when the function returns.
    scene->removeAllChildrenWithCleanup(true);
    scene->release();
}

BENCHMARK(atlasOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(atlasFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
