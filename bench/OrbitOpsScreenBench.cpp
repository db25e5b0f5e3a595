// Opening the card screen of a Defensive Patrol over a world of six zones of
// the shipped galaxy map_1 (the factor panels, the hex menu, a new hand
// dealt from the patrol's decks and stored, five cards laid out, the ready
// talents) and one frame of it. It needs a GL window (xvfb-run without a
// display).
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
#include "nodes/SGScene.h"
#include "orbit/KVWorldOrbit.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVRandom.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGFileUtils.h"

namespace {

// Opens a patrol screen, or times one frame of it.
void orbitOpsScreen(benchmark::State& state, bool frameOnly)
{
    // Both patrol benchmarks share this setup and part ways at frameOnly. When it is false, each
    // iteration creates a screen and throws it away; when it is true, one screen is created up
    // front and the loop draws it again and again. Both paths meet again at the releases and
    // database closes at the end.
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    // Must precede the database opens, since the rows written below use fixed ids.
    sgbench::freshWritableFolder("orbit-ops-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist",
                              "sheets/orbitbatch.plist", "sheets/explorebatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    {
        // The inner block bounds the life of the database objects, which are gone before the GL
        // session ends.
        CCGDataDb data;
        data.openDatabase(false);
        {
            // This separate open and close comes before the game database is opened; later map
            // queries go through the game connection with the prefix map.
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
        const int world =
            sql->execScalar(("SELECT worldId FROM map.MapPlanet WHERE _id = " + std::to_string(planet) + ";").c_str(), 1);
        // This is the _id of the MapQuadrant row, found through the region it shares with the
        // planet, and it is the value stored in GameData's regionId column below.
        const int quadrant = sql->execScalar(
            ("SELECT q._id FROM map.MapPlanet p JOIN MapQuadrant q ON q.regionId = p.regionId WHERE p._id = " +
             std::to_string(planet) + " LIMIT 1;").c_str(),
            1);
        // Without this delete, the planet's own zones would be added to the six and the count
        // would depend on the map.
        sql->execDML(("DELETE FROM map.MapZone WHERE planetId = " + std::to_string(planet) + ";").c_str());
        const int types[] = {3, 5, 9, 10, 2, 9};
        for (int i = 0; i < 6; ++i) {
            sql->execDML(("INSERT INTO map.MapZone (name, planetId, zoneType, econRating, starportRating, "
                          "militaryRating, govRating, spiceRating, lawType, populationRating, explorerRating, "
                          "cacheRating, richnessRating, dangerRating, factionId) VALUES ('Bench Zone', " +
                          std::to_string(planet) + ", " + std::to_string(types[i]) +
                          ", 12, 5, 4, 3, 4, 5, 6, 3, 1, 4, 5, 3);").c_str());
        }
        // Turn 600 falls within the span of the rumor inserted below, 590 to 900.
        sql->execDML(("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 600, " + std::to_string(quadrant) +
                      ", 50000);").c_str());
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        sql->execDML(("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) "
                      "VALUES (" + std::to_string(planet) + ", 12, 590, 900, 1);").c_str());
        const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
        // A crew of eight, ids 700 to 707, all with the same skills. They are assigned to the ship
        // through gameShipId, so the ship has to exist first.
        for (int i = 0; i < 8; ++i) {
            const std::string id = std::to_string(700 + i);
            sql->execDML(("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (" + id +
                          ", 1, 90, 90, 1, 0);").c_str());
            sql->execDML(("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, "
                          "skPilot, skCommand, skTactics) VALUES (" + id + ", " + id + ", " + std::to_string(ship) +
                          ", 2, 'Hand', 3, 6, 4);").c_str());
        }
        // Follows the crew inserts and precedes the map scene, which is created on the finished
        // database.
        gamedb::updateShipActive(db, ship);

        KVRegionMapScene* map = KVRegionMapScene::create(&db, &data, nullptr, false);
        // Creating the orbit is skipped when there is no map, so testing orbit alone catches
        // either failure.
        KVWorldOrbit* orbit = map != nullptr ? KVWorldOrbit::create(world, map) : nullptr;
        if (orbit == nullptr) {
            state.SkipWithError("the orbit could not be made");
            db.closeDatabase();
            data.closeDatabase();
            return;
        }
        // The two references taken here are dropped at the end of the function; the loops in
        // between use both objects on each opening of a screen.
        map->retain();
        orbit->retain();
        // The hand is dealt at random, so a fixed seed gives each run the same sequence of hands.
        // It is set before the loop, so different iterations may deal different cards.
        setRandomState(4242);
        sg::SGScheduler* scheduler = director->getScheduler();
        if (!frameOnly) {
            for (auto _ : state) {
                sg::SGPoolManager::sharedPoolManager()->push();
                // Clears the hand stored by the previous iteration, so that each opening has to
                // deal and store a new one. The delete itself is inside the timed part.
                sql->execDML("DELETE FROM GameOrbitalPending;");
                KVWorldOrbitOps* ops = KVWorldOrbitOps::create(orbit, map, 1, -1);
                benchmark::DoNotOptimize(ops);
                // Closed as a screen leaves the game: its cards' flips and glows
                // stop, so the action manager lets go of them and the screen is
                // freed before the next one opens.
                state.PauseTiming();
                // The benchmark goes on when no screen was created; there is then nothing to clean
                // up, but the pool must still be popped.
                if (ops != nullptr) {
                    ops->cleanup();
                }
                // The screen is freed here, with the timer paused, so only the opening is
                // measured.
                sg::SGPoolManager::sharedPoolManager()->pop();
                state.ResumeTiming();
            }
        } else {
            // Created outside the loop and without a pool of its own, so the same screen lasts
            // through all the timed frames.
            KVWorldOrbitOps* ops = KVWorldOrbitOps::create(orbit, map, 1, -1);
            if (ops == nullptr) {
                // There is no early return here: control falls through to the common releases and
                // closes below.
                state.SkipWithError("the operation screen could not be made");
            } else {
                sg::SGScene* scene = sg::SGScene::create();
                // The scene is driven by hand, not run by the director, so the enter calls before
                // the loop and the exit calls after it have to be made here, in matching pairs.
                scene->addChild(ops);
                scene->onEnter();
                scene->onEnterTransitionDidFinish();
                for (auto _ : state) {
                    // The pool is pushed and popped within the timed frame, so temporary objects
                    // neither build up over the run nor escape the measurement.
                    sg::SGPoolManager::sharedPoolManager()->push();
                    // The step is constant, so the cards' animations progress by the same amount
                    // per frame regardless of the real frame time.
                    scheduler->update(1.0f / 60.0f);
                    scene->visit();
                    session.endFrame();
                    sg::SGPoolManager::sharedPoolManager()->pop();
                }
                scene->onExitTransitionDidStart();
                scene->onExit();
                // Detaches the screen with cleanup, which stops its running actions, before the
                // orbit and map it was created with are released.
                scene->removeAllChildrenWithCleanup(true);
            }
        }
        // Orbit first, then the map it was created on, then the databases the map was given
        // pointers to.
        orbit->release();
        map->release();
        db.closeDatabase();
        data.closeDatabase();
    }
}

// Thin wrappers, because a registered benchmark function takes only the state; each one fixes the
// frameOnly flag.
void openPatrolScreen(benchmark::State& state) { orbitOpsScreen(state, false); }
void patrolScreenFrame(benchmark::State& state) { orbitOpsScreen(state, true); }

BENCHMARK(openPatrolScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(patrolScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
