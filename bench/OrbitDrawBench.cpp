// One card drawn on the card screen of a Defensive Patrol over a world of
// six zones of the shipped galaxy map_1, late in a career (turn 6000, a crew
// of twenty with the operations' traits and talents, a conflict of the
// world's faction): the frame, a conflict-taking credits card and the
// common tail, without the closing commit. It needs a GL window (xvfb-run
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
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "map/KVRegionMapScene.h"
#include "nodes/SGScene.h"
#include "orbit/KVWorldOrbit.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVRandom.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGFileUtils.h"

namespace {

// Builds a complete game state in a scratch folder, opens a patrol screen on it and times the
// resolution of one card. The setup goes from databases to rows, then to the map scene and the
// orbit, since each later step reads what the earlier ones stored. In the loop, the timer runs
// around the resolution, while dealing the hand, opening the screen and freeing it happen with the
// timer paused.
void orbitDraw(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    // Runs before any database is opened. The rows below use fixed ids, such as 1 and 700 to 719,
    // so they rely on a database that does not hold them yet.
    sgbench::freshWritableFolder("orbit-draw-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist",
                              "sheets/orbitbatch.plist", "sheets/explorebatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    {
        // This block ends before the session declared above goes out of scope, so the database
        // objects are destroyed while the GL session still exists.
        CCGDataDb data;
        data.openDatabase(false);
        {
            // The map database is opened and closed on its own first; after that its tables are
            // reached through the game connection, under the schema name map.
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
        const int quadrant = sql->execScalar(
            ("SELECT q._id FROM map.MapPlanet p JOIN MapQuadrant q ON q.regionId = p.regionId WHERE p._id = " +
             std::to_string(planet) + " LIMIT 1;").c_str(),
            1);
        // Removes the zones the map came with, so that the world ends up with exactly the six
        // inserted below.
        sql->execDML(("DELETE FROM map.MapZone WHERE planetId = " + std::to_string(planet) + ";").c_str());
        // Type 9 is listed twice, so the six zones cover five zone types. Apart from the type, the
        // six rows are identical.
        const int types[] = {3, 5, 9, 10, 2, 9};
        for (int i = 0; i < 6; ++i) {
            sql->execDML(("INSERT INTO map.MapZone (name, planetId, zoneType, econRating, starportRating, "
                          "militaryRating, govRating, spiceRating, lawType, populationRating, explorerRating, "
                          "cacheRating, richnessRating, dangerRating, factionId) VALUES ('Bench Zone', " +
                          std::to_string(planet) + ", " + std::to_string(types[i]) +
                          ", 12, 5, 4, 3, 4, 5, 6, 3, 1, 4, 5, 3);").c_str());
        }
        sql->execDML(("INSERT INTO GameData (_id, turn, regionId, money) VALUES (1, 6000, " + std::to_string(quadrant) +
                      ", 50000);").c_str());
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        sql->execDML(("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) "
                      "VALUES (" + std::to_string(planet) + ", 12, 590, 900, 1);").c_str());
        // The ship's id is needed by the crew rows that follow, so the ship has to be created
        // before them.
        const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
        for (int i = 0; i < 20; ++i) {
            // Character and GameCharacter get the same id, from 700 to 719, so that the two rows
            // of one crew member match.
            const std::string id = std::to_string(700 + i);
            sql->execDML(("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (" + id +
                          ", 1, 90, 90, 1, 0);").c_str());
            sql->execDML(("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, "
                          "skPilot, skCommand, skTactics) VALUES (" + id + ", " + id + ", " + std::to_string(ship) +
                          ", 2, 'Hand', 3, 6, 4);").c_str());
        }
        // Every fourth crew member (700, 704, 708, 712 and 716) gets all four traits, which makes
        // 20 trait rows.
        for (int i = 0; i < 20; i += 4) {
            const std::string id = std::to_string(700 + i);
            for (const char* trait : {"54", "58", "84", "102"}) {
                sql->execDML(("INSERT INTO GameCharacterTrait (gameCharacterId, traitId) VALUES (" + id + ", " + trait +
                              ");").c_str());
            }
        }
        sql->execDML("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (700, 3400, 1, 0);");
        // The faction is read from the planet instead of being fixed, so the conflict below
        // involves this world's owner whichever planet the query picked. Its span, turns 1 to
        // 90000, includes the current turn 6000.
        const int faction = sql->execScalar(
            ("SELECT factionId FROM map.MapPlanet WHERE _id = " + std::to_string(planet) + ";").c_str(), 0);
        sql->execDML(("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, "
                      "factionScore, factionScore2, regionId, gameContactId) VALUES (" + std::to_string(faction) +
                      ", 5, 1, 90000, 2, 0, 0, 1, 0);").c_str());
        // Called once the crew, traits and talent are stored and before the map scene is created
        // from the same database.
        gamedb::updateShipActive(db, ship);

        KVRegionMapScene* map = KVRegionMapScene::create(&db, &data, nullptr, false);
        // A null map also yields a null orbit, so the single check below covers both failures.
        KVWorldOrbit* orbit = map != nullptr ? KVWorldOrbit::create(world, map) : nullptr;
        if (orbit == nullptr) {
            state.SkipWithError("the orbit could not be made");
            db.closeDatabase();
            // This early return skips the cleanup at the end of the function, so it closes both
            // databases itself. Nothing has been retained yet, so there is nothing to release.
            data.closeDatabase();
            return;
        }
        map->retain();
        orbit->retain();
        // Seeded once per run and not per iteration: each run starts from the same random
        // sequence, while successive draws within it move on through that sequence.
        setRandomState(4242);
        for (auto _ : state) {
            state.PauseTiming();
            // One autorelease pool per iteration lets the screen and its temporary objects go at
            // the matching pop; without it they would pile up until the whole run ended.
            sg::SGPoolManager::sharedPoolManager()->push();
            sql->execDML("DELETE FROM GameOrbitalPending;");
            // The stored hand is replaced before each draw, so that an earlier draw cannot change
            // what the next one finds. All five slots hold card 113, and the expiry turn 99999
            // lies far beyond turn 6000.
            sql->execDML(("INSERT INTO GameOrbitalPending (planetId, pendingType, turnExpires, slot1Id, slot2Id, "
                          "slot3Id, slot4Id, slot5Id) VALUES (" + std::to_string(planet) +
                          ", 1, 99999, 113, 113, 113, 113, 113);").c_str());
            KVWorldOrbitOps* ops = KVWorldOrbitOps::create(orbit, map, 1, -1);
            if (ops == nullptr) {
                state.SkipWithError("the operation screen could not be made");
                // The pool pushed at the top of the iteration must be popped here too, because
                // break skips the pop at the bottom.
                sg::SGPoolManager::sharedPoolManager()->pop();
                break;
            }
            state.ResumeTiming();
            // Constructing the resolution is timed together with running it.
            KVOrbitResolution draw(ops, 0);
            benchmark::DoNotOptimize(draw.run(false));
            state.PauseTiming();
            // Popped with the timer paused, so freeing the screen is not charged to the draw.
            sg::SGPoolManager::sharedPoolManager()->pop();
            state.ResumeTiming();
        }
        // The orbit was created on the map, and the map was given pointers to both databases, so
        // they are given up in the opposite order to their creation.
        orbit->release();
        map->release();
        db.closeDatabase();
        data.closeDatabase();
    }
}

BENCHMARK(orbitDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
