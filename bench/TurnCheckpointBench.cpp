// The turn checkpoint on a late-game save: the game data saved, the turn's
// open transaction committed and a new one begun, on a save holding about
// 200 turns of play (logs, news, rumours, markets, contacts, links, scores,
// a course). Each iteration first plays a little of a turn (a log line, a
// news line, a market and a score) so that every commit has work to do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "common/BenchWritableFolder.h"
#include "base/SGAutoreleasePool.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "models/profile/KV2GameDataModel.h"
#include "support/SGFileUtils.h"
#include "turn/KVTurnProcessor.h"

namespace {

// A save is built in a fresh folder, filled with rows up to turn 234 and then played on from turn
// 235, one turn per iteration. The turn processor reaches the databases, the game data and the
// ship figure through a small host object, which has to be filled in before the processor is made.
// CPU time is measured around the whole loop, next to the library's own timing, and compared with
// the goal below. The result is only reported as a label and counters; missing the goal does not
// fail the run.
constexpr double kGoalMs = 20.0;

// Answers the processor from plain pointers that it does not own, so what they point to must
// outlive the processor. The quadrant and region are fixed at 1, and map actions are dropped
// because no map is there to play them.
class CheckpointBenchHost : public KVTurnHost {
public:
    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    KV2GameDataModel* gameData = nullptr;
    KVMapShipSprite* figure = nullptr;
    CCGGameDb* turnGameDb() override { return db; }
    CCGDataDb* turnDataDb() override { return data; }
    KV2GameDataModel* turnGameData() override { return gameData; }
    KVMapShipSprite* turnShipFigure() override { return figure; }
    int turnCurrentQuadrantId() override { return 1; }
    int turnCurrentRegionId() override { return 1; }
    void turnPushMapAction(const MapAction&) override {}
};

// Runs all inserts in one transaction, which spares a commit for each of the roughly two thousand
// statements. SQLite does not nest BEGIN, so call this with no transaction open.
void fillLateGame(CppSQLite3DB& sql)
{
    sql.execDML("BEGIN;");
    for (int turn = 35; turn < 235; ++turn) {
        const std::string t = std::to_string(turn);
        for (int i = 0; i < 4; ++i) {
            // The doubled quote in day''s is SQL's way of writing one apostrophe inside a string.
            sql.execDML(("INSERT INTO CaptainsLog (gameTurn, logEntry, entryTypeId, regionId) VALUES (" + t +
                         ", 'Logged the day''s events aboard, all hands accounted for.', 10, 1);")
                            .c_str());
            sql.execDML(("INSERT INTO SystemLog (gameTurn, logEntry, entryTypeId, regionId, characterKnows, "
                         "gameContactId) VALUES (" +
                         t + ", 'Contacts on a far world have gained Influence from a Surplus.', 1, 2, 0, 0);")
                            .c_str());
        }
        // Zone ids wrap at 90, so turns 35, 125 and 215 all add a row for zone 35.
        sql.execDML(("INSERT INTO GameZoneEcon (mapZoneId, created_turn) VALUES (" + std::to_string(turn % 90) + ", " +
                     t + ");")
                        .c_str());
        // Each rumour ends 600 turns after it starts. The earliest ends on turn 635, so all of
        // them are still running when play resumes at 235.
        sql.execDML(("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                     std::to_string(turn) + ", 2, " + t + ", " + std::to_string(turn + 600) + ", 0);")
                        .c_str());
    }
    for (int c = 1; c <= 150; ++c) {
        sql.execDML(("INSERT INTO GameContact (contactId, factionId, mapZoneId, influenceScore, displayName) VALUES (1, " +
                     std::to_string(c % 9 + 1) + ", " + std::to_string(c) + ", 40, 'Contact');")
                        .c_str());
        // Links the numbers in a ring: 1 to 2, 2 to 3, and 150 back to 1.
        sql.execDML(("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, linkScore) VALUES (" +
                     std::to_string(c) + ", " + std::to_string(c % 150 + 1) + ", 1, 30);")
                        .c_str());
    }
    // Types 1 to 45 are the ones the timed loop updates, so each update there has a row to hit.
    for (int s = 1; s <= 45; ++s) {
        sql.execDML(("INSERT INTO GameScore (scoreType, scoreValue) VALUES (" + std::to_string(s) + ", 7);").c_str());
    }
    sql.execDML("INSERT INTO GamePathStep (quadrantId, worldId) VALUES (2, 0), (3, 0), (0, 4);");
    sql.execDML("COMMIT;");
}

void turnCheckpoint(benchmark::State& state)
{
    // The benchmark library may call this function several times while it settles on an iteration
    // count. Each call inserts its own GameData row with _id 1, so it counts on a save that does
    // not have one yet.
    sgbench::freshWritableFolder("turn-checkpoint-bench");
    sg::SGPoolManager::sharedPoolManager()->push();
    {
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
        sql->execDML("INSERT INTO GameData (_id, turn, regionId, difficult, xpScale, lvlScale, goldScale) "
                     "VALUES (1, 235, 1, 3, 1.0, 1.0, 1.0);");
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        const int ship = gamedb::createShipDatabase(db, 1, 4, 4, "Bench");
        gamedb::updateShipActive(db, ship);
        fillLateGame(*sql);
        // The checkpoint commits an open transaction and begins the next, so one must be open
        // before the first iteration. It can only begin here, after fillLateGame has committed its
        // own.
        sql->execDML("begin transaction");

        CheckpointBenchHost host;
        host.db = &db;
        host.data = &data;
        host.gameData = gamedb::readGameDataModel2(db, 1);
        int dieSides = 0;
        host.figure = setUpShipFigureRows(db, data, host.gameData->getTurn(), 96, 64, dieSides);
        KVTurnProcessor turns(host);
        int turn = host.gameData->getTurn();
        // This clock counts the CPU time of all threads in the process and leaves out time spent
        // waiting, for example on the disk. It also covers the small inserts and the update in
        // each iteration.
        timespec started{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &started);
        for (auto _ : state) {
            // The first iteration plays turn 236. Moving the turn on in the model as well gives
            // the checkpoint changed game data to save.
            ++turn;
            host.gameData->setTurn(turn);
            const std::string t = std::to_string(turn);
            sql->execDML(("INSERT INTO CaptainsLog (gameTurn, logEntry, entryTypeId, regionId) VALUES (" + t +
                          ", 'Another day.', 10, 1);")
                             .c_str());
            sql->execDML(("INSERT INTO SystemLog (gameTurn, logEntry, entryTypeId, regionId, characterKnows, "
                          "gameContactId) VALUES (" +
                          t + ", 'News.', 1, 2, 0, 0);")
                             .c_str());
            // Walks through the score types in turn: turn 236 updates type 236 % 45 + 1 = 12.
            sql->execDML(("UPDATE GameScore SET scoreValue = scoreValue + 1 WHERE scoreType = " +
                          std::to_string(turn % 45 + 1) + ";")
                             .c_str());
            if (!turns.runTurnCheckpoint()) {
                state.SkipWithError("the checkpoint found the save lost");
                // Leaves the loop rather than the function, so the databases are still closed and
                // the pool is still popped.
                break;
            }
        }
        timespec ended{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ended);
        // The nanosecond difference may be negative, and the sum still comes out right: from 1.9 s
        // to 3.1 s is 2000 - 800 = 1200 ms. Taking at least one iteration avoids a division by
        // zero.
        const double cpuMs = (static_cast<double>(ended.tv_sec - started.tv_sec) * 1e3 +
                              static_cast<double>(ended.tv_nsec - started.tv_nsec) / 1e6) /
                             static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        state.counters["cpu_ms"] = cpuMs;
        state.counters["goal_ms"] = kGoalMs;
        state.SetLabel(cpuMs < kGoalMs ? "within goal (under 20 ms)" : "ABOVE GOAL (under 20 ms)");
        db.closeDatabase();
        data.closeDatabase();
    }
    // Popped after the inner block, so the processor and both database objects are destroyed
    // before the pool's objects are released.
    sg::SGPoolManager::sharedPoolManager()->pop();
}

}  // namespace

BENCHMARK(turnCheckpoint)->Unit(benchmark::kMillisecond);
