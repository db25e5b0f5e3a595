// The contact details screen on the shipped galaxy map_1: opening it (the
// contact read, the header, the services grid) with the rank's offer panel,
// and one frame of it (the scheduler step and the draw). It needs a GL window
// (xvfb-run without a display).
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
#include "contacts/KVZoneContactDetails.h"
#include "zone/KVZone.h"

namespace {

// The save of one landed zone with a faction contact, and the hub over it.
struct ContactBenchGame {
    CCGDataDb data;
    CCGGameDb db;
    KVRegionMapScene* map = nullptr;
    KVZone* hub = nullptr;
    // Row id of the inserted contact, which the screen is created with; not the contactId 14
    // written into that row.
    int contact = 0;

    // Builds everything around one zone: the save's quadrant, its state row, the contact and the
    // hub all derive from the zone picked first, so they agree with each other.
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
        const int zone = sql->execScalar(
            "SELECT _id FROM map.MapZone WHERE zoneType <> 9 ORDER BY militaryRating DESC LIMIT 1;", 1);
        // Goes from the zone to its planet and from there, by the shared regionId, to the quadrant
        // that the save is placed in.
        const int quadrant = sql->execScalar(
            ("SELECT q._id FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId JOIN MapQuadrant q ON "
             "q.regionId = p.regionId WHERE z._id = " + std::to_string(zone) + " LIMIT 1;").c_str(),
            1);
        sql->execDML(("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 600, " + std::to_string(quadrant) +
                      ", 50000);").c_str());
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        // The status of this row is the zone's id, the same zone that the hub is created for
        // below.
        sql->execDML(("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");").c_str());
        // The rank row is for faction 3, the faction of the contact inserted next. The two must
        // stay equal, or the save would hold no rank with the contact's faction.
        sql->execDML("INSERT INTO CharacterRank (factionId, rep, rank, permit, edict, wanted) VALUES (3, 60, 2, 1, 0, 0);");
        sql->execDML(("INSERT INTO GameContact (contactId, mapZoneId, characterKnows, factionId, displayName, faceId, "
                      "influenceScore, contactRep) VALUES (14, " + std::to_string(zone) + ", 1, 3, 'Envoy', 14, 60, 30);").c_str());
        // Must be read straight after the contact's insert: a later insert on this connection,
        // such as those that make the ship, would replace the last row id.
        contact = static_cast<int>(sql->lastRowId());
        const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
        gamedb::updateShipActive(db, ship);
        map = KVRegionMapScene::create(&db, &data, nullptr, false);
        // The hub is created on the map, so it is tried just when there is one; a null hub
        // therefore covers both failures.
        hub = map != nullptr ? KVZone::create(zone, map) : nullptr;
        if (hub == nullptr) {
            return false;
        }
        map->retain();
        hub->retain();
        return true;
    }
    // Releases in the reverse order of creation: the hub before the map it was created on, and
    // both before the databases that the map was given.
    ~ContactBenchGame()
    {
        if (hub != nullptr) {
            hub->release();
        }
        if (map != nullptr) {
            map->release();
        }
        db.closeDatabase();
        data.closeDatabase();
    }
};

// Called before the game is opened, so the sprite frames are in the shared cache by the time the
// map, the hub and the screen are built.
void loadSheets()
{
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
}

// Times creation of the screen together with opening its rank panel. The hub, the map and the save
// are built once and shared by the iterations, and the screen is not put on a scene, so no drawing
// is included.
void contactScreenOpen(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    // The save is opened after this, and its inserts use fixed ids, so they need a save without
    // earlier rows.
    sgbench::freshWritableFolder("contact-screen-open-bench");
    loadSheets();
    ContactBenchGame game;
    if (!game.open()) {
        state.SkipWithError("the hub could not be made");
        return;
    }
    for (auto _ : state) {
        // The screen is not retained here, so what an iteration autoreleases is given back by the
        // pop at its end, within the measured time.
        sg::SGPoolManager::sharedPoolManager()->push();
        KVZoneContactDetails* screen = KVZoneContactDetails::create(game.hub, game.map, game.contact);
        if (screen == nullptr) {
            state.SkipWithError("the screen could not be made");
            // Balances the push, because the break leaves the loop before the regular pop.
            sg::SGPoolManager::sharedPoolManager()->pop();
            break;
        }
        screen->openOffer(KVZoneContactDetails::kRank);
        sg::SGPoolManager::sharedPoolManager()->pop();
    }
}

// Measures the frames of one screen that stays open, with its rank panel, for the whole loop.
void contactScreenFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("contact-screen-frame-bench");
    loadSheets();
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    ContactBenchGame game;
    // The screen is created just when the game has opened, so the one null check below covers a
    // failure of either step.
    KVZoneContactDetails* screen = game.open() ? KVZoneContactDetails::create(game.hub, game.map, game.contact) : nullptr;
    if (screen == nullptr) {
        state.SkipWithError("the screen could not be made");
        return;
    }
    // Opened before the loop, so that the panel belongs to what each frame updates and draws while
    // its creation stays out of the timing.
    screen->openOffer(KVZoneContactDetails::kRank);
    // Scene and screen are created before the loop's first push, so they belong to an outer pool
    // and the pop after each frame does not release them.
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    sg::SGScheduler* scheduler = director->getScheduler();
    for (auto _ : state) {
        sg::SGPoolManager::sharedPoolManager()->push();
        // The time step is fixed, so animations advance equally in each iteration and the result
        // does not depend on the speed of the machine.
        scheduler->update(1.0f / 60.0f);
        scene->visit();
        // Ending the frame is part of the measured time, as are the update, the draw and the
        // pool's pop.
        session.endFrame();
        sg::SGPoolManager::sharedPoolManager()->pop();
    }
    // Read before the screen is removed from the scene below, since no reference to it is kept
    // here.
    state.counters["services"] = screen->getServiceRowCount();
    scene->onExitTransitionDidStart();
    scene->onExit();
    // Takes the screen out while the hub and the map are alive; the game is destroyed later, at
    // the end of the function.
    scene->removeAllChildrenWithCleanup(true);
}

BENCHMARK(contactScreenOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(contactScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
