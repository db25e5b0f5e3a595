// One frame of the crew manifest with sixty crew cards while the grid
// scrolls: the scroll moves the rows (cards refreshed in place as rows come
// and go), the scheduler runs and the scene is visited. CPU time per frame,
// headless; it needs a GL window (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "common/BenchCrewHost.h"
#include "common/BenchGLSession.h"
#include "common/BenchWritableFolder.h"
#include "crew/KVStatusCrewList.h"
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
#include "ui/KVEGridView.h"

namespace {

// Everything up to the loop is untimed setup: a session, a fresh folder, sprite sheets, databases
// and a ship with its crew. The list is built on top of that, and the teardown after the loop
// undoes the setup in reverse dependency order.
void crewManifestFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("crew-manifest-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist",
                              "sheets/gear_0.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    CCGDataDb data;
    data.openDatabase(false);
    {
        // The map database is opened and closed again through its own handle before the game
        // database is opened, so this handle is gone by the time the ship and crew rows are
        // written.
        CCGMapDb map;
        map.openDatabase(1, 2);
        map.closeDatabase();
    }
    CCGGameDb db;
    db.openGameDatabase(1, 1);
    db.getDb()->execDML("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 600, 1, 5000);");
    db.getDb()->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
    const int ship = gamedb::createShipDatabase(db, 1, 4, 4, "Bench");
    gamedb::updateShipActive(db, ship);
    // The crew has to be in the database before the list is created below, since the list is built
    // once and the loop only scrolls it.
    for (int i = 0; i < 60; ++i) {
        sgbench::addBenchCrewMember(db, ship, i);
    }
    int dieSides = 0;
    KVMapShipSprite* figure = setUpShipFigureRows(db, data, 600, 96, 64, dieSides);
    // This retain is paired with the release after the scene block, so the figure outlasts the
    // list whatever happens to the pools in between.
    figure->retain();
    KV2GameDataModel* gameData = gamedb::readGameDataModel2(db, 1);
    gameData->retain();
    auto host = std::make_unique<sgbench::CrewBenchHost>();
    host->figure = figure;
    // The host is given the addresses of two locals, which is why it is reset before either
    // database is closed.
    host->data = &data;
    host->save = &db;
    host->gameData = gameData;
    {
        sg::SGScene* scene = sg::SGScene::create();
        KVStatusCrewList* list = KVStatusCrewList::create(host.get());
        if (list == nullptr) {
            // The failure branch does not return. It falls through to the releases and closes at
            // the end, which are needed in both cases.
            state.SkipWithError("the crew manifest could not be built");
        } else {
            scene->addChild(list);
            // The scene is not run by the director, so its enter calls are made by hand; the
            // matching exit calls follow the loop.
            scene->onEnter();
            scene->onEnterTransitionDidFinish();
            sg::SGScheduler* scheduler = director->getScheduler();
            KVEGridView* grid = list->getGridView();
            const float top = grid->getContentOffset().y;
            // The offset at the top of the list is negative when the content is taller than the
            // view. A top of -900 gives a span of 900, while a list that fits gives 0.
            const float span = std::max(0.0f, -top);
            float y = top;
            for (auto _ : state) {
                // A pool for each frame frees that frame's temporary objects inside the timed
                // pass, so their cost counts and they do not pile up over many iterations.
                sg::SGPoolManager::sharedPoolManager()->push();
                // Twelve points a frame down the list, then back to the top.
                y += 12.0f;
                // With a top of -900 the first frame shows -888, the 75th shows 0 and the 76th
                // would be 12, so it jumps back to -900. With no span the offset stays at the top.
                if (y > 0.0f || span == 0.0f) {
                    y = top;
                }
                grid->setContentOffset(sg::SGPoint(0.0f, y), false);
                // The step is fixed rather than measured, so that animation advances equally in
                // every iteration however long the frame took.
                scheduler->update(1.0f / 60.0f);
                scene->visit();
                session.endFrame();
                sg::SGPoolManager::sharedPoolManager()->pop();
            }
            state.counters["cards"] = list->getItemCount();
            // The exit calls mirror the enter calls, and the children go while the host and its
            // databases still exist.
            scene->onExitTransitionDidStart();
            scene->onExit();
            scene->removeAllChildrenWithCleanup(true);
        }
    }
    figure->release();
    gameData->release();
    host.reset();
    db.closeDatabase();
    data.closeDatabase();
}

BENCHMARK(crewManifestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
