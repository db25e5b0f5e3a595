// Opening the mission-step screen on a late-game save and resolving one of
// its ways (outcome, aftermath and result panel; the commit is the map's
// and is left out). It needs a GL window (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <string>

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
#include "map/KVRegionMapScene.h"
#include "missionrun/KVZoneMissionRun.h"
#include "sprites/SGSpriteFrameCache.h"

namespace {

void missionRunOpenAndResolve(benchmark::State& state)
{
    // The session comes first because the sprite sheets and the screen need its GL context; if it
    // is not ready, nothing else is set up.
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("mission-run-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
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
    // The zone is looked up rather than fixed, as the ids depend on the map. Zones of type 9 are
    // passed over.
    const int zone = sql->execScalar("SELECT _id FROM map.MapZone WHERE zoneType <> 9 LIMIT 1;", 1);
    // The path goes from the zone to its planet and on to the quadrant with the same regionId, so
    // that the save's current position and the mission's zone agree.
    const int quadrant = sql->execScalar(
        ("SELECT q._id FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId JOIN MapQuadrant q ON "
         "q.regionId = p.regionId WHERE z._id = " + std::to_string(zone) + " LIMIT 1;").c_str(),
        1);
    // A late game: many turns, a long log of missions and contacts.
    sql->execDML(("INSERT INTO GameData (_id, turn, regionId, money, xpScale) VALUES (1, 6000, " +
                  std::to_string(quadrant) + ", 90000, 1.0);").c_str());
    sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
    // All forty contacts stand in the mission's own zone, so the screen opens on a crowded place.
    // The older missions end in turn 9000 and are therefore still running at turn 6000.
    for (int i = 0; i < 40; ++i) {
        sql->execDML(("INSERT INTO GameContact (contactId, mapZoneId, characterKnows, factionId, displayName, "
                      "contactRep, influenceScore, influenceScoreMax) VALUES (1, " + std::to_string(zone) +
                      ", 1, 3, 'Contact', 5, 10, 50);").c_str());
        sql->execDML("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, missionType, missionTitle) "
                     "VALUES (1, 3, 5900, 9000, 3, 'Older');");
    }
    const int ship = gamedb::createShipDatabase(db, 1, 2, 2, "Bench");
    // The ship is created and made active before the map scene is built from this save.
    gamedb::updateShipActive(db, ship);
    KVRegionMapScene* host = KVRegionMapScene::create(&db, &data, nullptr, false);
    if (host == nullptr) {
        state.SkipWithError("the map could not be made");
        return;
    }
    // The map has to outlive all iterations; it is released before the databases close because it
    // was given pointers to both.
    host->retain();
    const std::string z = std::to_string(zone);
    int steps = 0;
    for (auto _ : state) {
        // Writing the mission is kept out of the timing. Each iteration adds a new one, so the
        // step being opened has never been resolved before.
        state.PauseTiming();
        sql->execDML("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, missionType, acceptState, "
                     "missionTitle) VALUES (1, 3, 5990, 9000, 3, 2, 'Spice Run');");
        // The highest _id is the row just inserted, which holds as long as ids rise and nothing
        // else writes in between. The segment id below is found the same way.
        const std::string m = std::to_string(sql->execScalar("SELECT MAX(_id) FROM GameMission;", 0));
        // The two segments differ in type, 2 then 3, and their steps in characterKnows, 2 then -2.
        // Both steps take place in the same zone.
        for (int s = 0; s < 2; ++s) {
            sql->execDML(("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, "
                          "segmentDesc) VALUES (" + m + ", 0, 0, " + (s == 0 ? "2" : "3") + ", 'crate');").c_str());
            const std::string seg = std::to_string(sql->execScalar("SELECT MAX(_id) FROM GameMissionSegment;", 0));
            sql->execDML(("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, forFactionId, "
                          "againstFactionId, missionActionId, payment, mapZoneId, characterKnows, stepTitle) VALUES (" +
                          m + ", " + seg + ", 1, 3, 4, 100, 1000, " + z + ", " + (s == 0 ? "2" : "-2") + ", 'Go');")
                             .c_str());
        }
        // The lowest id is the step written first, the one with characterKnows 2.
        const int stepId =
            sql->execScalar(("SELECT MIN(_id) FROM GameMissionStep WHERE missionId = " + m + ";").c_str(), 0);
        // The pool is opened and popped while the timer is paused, so freeing the screen is not
        // measured.
        sg::SGPoolManager::sharedPoolManager()->push();
        state.ResumeTiming();
        KVZoneMissionRun* run = KVZoneMissionRun::create(zone, stepId, host);
        if (run != nullptr) {
            // Option 100 matches the missionActionId of the steps inserted above. A screen that
            // could not be made is not counted, so the resolved counter then falls below the
            // number of iterations.
            run->resolveOption(100);
            ++steps;
        }
        state.PauseTiming();
        // Closed as a screen leaves the game, so its pending actions let go of
        // its nodes and the screen is freed before the next one opens.
        if (run != nullptr) {
            run->cleanup();
        }
        sg::SGPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    state.counters["resolved"] = steps;
    host->release();
    db.closeDatabase();
    data.closeDatabase();
}

BENCHMARK(missionRunOpenAndResolve)->Apply(sgbench::iterationsFromEnvironment)->Unit(benchmark::kMicrosecond);

}  // namespace
