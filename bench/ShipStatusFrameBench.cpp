// One frame of the Ship Status scene of a ship with sixty crew: every panel
// of the ship built, the HUD shown, the deck grid drawn; the scheduler runs
// and the scene is visited. CPU time per frame, headless; it needs a GL
// window (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "common/BenchCrewHost.h"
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
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGScene.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "status/KVStatusMain.h"

namespace {

// Sets up in a fixed order: window, sprite sheets, databases with one save and its crew, the
// ship's figure, and last the scene built on the host that points at them all. Only the loop near
// the end is measured, and the teardown runs in the opposite direction, scene first and databases
// last.
void shipStatusFrame(benchmark::State& state)
{
    // The scene leaves with the session's pool; the map it borrows from
    // outlives it.
    auto host = std::make_unique<sgbench::CrewBenchHost>();
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("ship-status-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist",
                              "sheets/gear_0.plist"}) {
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
    // The save's id is 1, the same number readGameDataModel2 is given below, so the two have to
    // change together.
    db.getDb()->execDML("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 600, 1, 5000);");
    db.getDb()->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
    const int ship = gamedb::createShipDatabase(db, 1, 4, 4, "Bench");
    gamedb::updateShipActive(db, ship);
    for (int i = 0; i < 60; ++i) {
        sgbench::addBenchCrewMember(db, ship, i);
    }
    int dieSides = 0;
    KVMapShipSprite* figure = setUpShipFigureRows(db, data, 600, 96, 64, dieSides);
    // This function holds its own reference to the figure and, below, to the game data until the
    // scene is gone; both are given back at the end.
    figure->retain();
    KV2GameDataModel* gameData = gamedb::readGameDataModel2(db, 1);
    gameData->retain();
    // The host gets the addresses of the local databases, so the scene must be taken down before
    // they are closed.
    host->figure = figure;
    host->data = &data;
    host->save = &db;
    host->gameData = gameData;
    {
        sg::SGScene* scene = sg::SGScene::create();
        KVStatusMain* status = KVStatusMain::create(0, host.get());
        // A failed build skips the loop but still falls through to the releases and the closing of
        // the databases.
        if (status == nullptr) {
            state.SkipWithError("the Ship Status scene could not be built");
        } else {
            scene->addChild(status);
            // The scene is not handed to the director here, so its enter calls are made by hand in
            // this order, and the exit calls after the loop mirror them.
            scene->onEnter();
            scene->onEnterTransitionDidFinish();
            sg::SGScheduler* scheduler = director->getScheduler();
            for (auto _ : state) {
                // A pool for each frame frees what the frame autoreleases; without it those
                // objects would pile up over the iterations. Its push and pop count in the
                // measured time.
                sg::SGPoolManager::sharedPoolManager()->push();
                // The step is fixed whatever the frame really took, so 60 iterations advance the
                // scene's clock by one second.
                scheduler->update(1.0f / 60.0f);
                scene->visit();
                session.endFrame();
                sg::SGPoolManager::sharedPoolManager()->pop();
            }
            // Read while the scene still holds the status node, before the children are removed.
            state.counters["panels"] = status->getPanelBuildCount();
            scene->onExitTransitionDidStart();
            scene->onExit();
            scene->removeAllChildrenWithCleanup(true);
        }
    }
    figure->release();
    gameData->release();
    db.closeDatabase();
    data.closeDatabase();
}

BENCHMARK(shipStatusFrame)->Apply(sgbench::iterationsFromEnvironment)->Unit(benchmark::kMicrosecond);

}  // namespace
