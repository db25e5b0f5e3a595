// One frame of the surface expedition on the shipped galaxy map_1: the
// scheduler step and the draw of the card screen with its five cards, the
// factor panel, the talent grid with the crew's exploration talents and the
// HUD bar. It needs a GL window (xvfb-run without a display).
#include <benchmark/benchmark.h>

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
#include "nodes/SGScene.h"
#include "sprites/SGSpriteFrameCache.h"
#include "zone/KVZone.h"
#include "zone/explore/KVZoneExplore.h"

namespace {

// Builds a game around one zone by direct SQL, opens the expedition screen on it and lets its
// opening animation run out. Only then does it time the frames, so the result is the cost of the
// screen at rest.
void exploreScreenFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("explore-screen-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    {
        // The databases live in this inner block, so they are destroyed before the session that
        // was declared outside it.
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
        // The zone must be of type 9 here. Ordering by _id picks the same one on every run.
        const int zone = sql->execScalar("SELECT _id FROM map.MapZone WHERE zoneType = 9 ORDER BY _id LIMIT 1;", 1);
        // GameData wants the _id of a quadrant, so the zone is traced through its planet to the
        // quadrant with the same regionId.
        const int quadrant = sql->execScalar(
            ("SELECT q._id FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId JOIN MapQuadrant q ON "
             "q.regionId = p.regionId WHERE z._id = " + std::to_string(zone) + " LIMIT 1;").c_str(),
            1);
        sql->execDML(("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 600, " + std::to_string(quadrant) +
                      ", 50000);").c_str());
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        sql->execDML(("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");").c_str());
        // The zone's state row carries turn 600, the same as GameData, and is in place before the
        // expedition is created.
        sql->execDML(("INSERT INTO GameZoneState (mapZoneId, createdTurn, explorerRuns) VALUES (" +
                      std::to_string(zone) + ", 600, 5);").c_str());
        const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
        gamedb::updateShipActive(db, ship);
        // Six crew, each holding one of the exploration talents.
        for (int i = 0; i < 6; ++i) {
            // The Character row comes first because its key is generated. That key is read back as
            // the largest _id, then used as gameCharacterId in both GameCharacter and GameTalent,
            // which ties the three rows together.
            sql->execDML("INSERT INTO Character (characterId, health, spirit, level, status) VALUES (1, 80, 80, 1, 0);");
            const std::string id = std::to_string(sql->execScalar("SELECT MAX(_id) FROM Character;", 0));
            sql->execDML(("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, displayName, "
                          "attWisdom, jobType, createdTurn) VALUES (" + id + ", " + std::to_string(ship) +
                          ", 3, 'Hand', 9, 1, 100);").c_str());
            // The loop index picks the talent, so the six crew hold types 1101 to 1106 with no
            // duplicates.
            sql->execDML(("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
                          id + ", " + std::to_string(1101 + i) + ", 1, 0);").c_str());
        }

        KVRegionMapScene* map = KVRegionMapScene::create(&db, &data, nullptr, false);
        // Each step is tried only if the one before succeeded, so a single test of the screen
        // covers a failed map, hub or expedition.
        KVZone* hub = map != nullptr ? KVZone::create(zone, map) : nullptr;
        KVZoneExplore* screen = hub != nullptr ? KVZoneExplore::create(hub, map) : nullptr;
        if (screen == nullptr) {
            state.SkipWithError("the expedition could not be made");
            db.closeDatabase();
            data.closeDatabase();
            return;
        }
        // Neither the map nor the hub is added to the scene, yet the screen was created from both.
        // These references keep them alive until the screen has been removed.
        map->retain();
        hub->retain();
        sg::SGScene* scene = sg::SGScene::create();
        // Only the expedition is in the scene, so the hub adds nothing to the measured draw.
        scene->addChild(screen);
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        sg::SGScheduler* scheduler = director->getScheduler();
        // The cards finish turning over before the frames are timed.
        for (int i = 0; i < 120; ++i) {
            // 120 steps of 1/60 s advance the animations by two seconds, without drawing and
            // outside the timing.
            scheduler->update(1.0f / 60.0f);
        }
        for (auto _ : state) {
            // Objects autoreleased during the frame are freed at the pop, within the same timed
            // iteration.
            sg::SGPoolManager::sharedPoolManager()->push();
            scheduler->update(1.0f / 60.0f);
            scene->visit();
            session.endFrame();
            sg::SGPoolManager::sharedPoolManager()->pop();
        }
        // Reports how many talents the screen holds, so a run whose crew setup no longer takes
        // effect can be noticed.
        state.counters["talents"] = screen->getTalentCount();
        scene->onExitTransitionDidStart();
        scene->onExit();
        // The screen goes first, then the hub and the map it was created from, and last the
        // databases that the map was given.
        scene->removeAllChildrenWithCleanup(true);
        hub->release();
        map->release();
        db.closeDatabase();
        data.closeDatabase();
    }
}

BENCHMARK(exploreScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
