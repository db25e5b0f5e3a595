// One procedural mission offer as a contact's card asks for it: the mission
// factory made and its mission generated, on a late-game save whose galaxy
// has 70 quadrants (every pair with its route distance), 210 worlds and 840
// zones. The offer is rolled back after each iteration, so every request
// builds on the same save; the commit is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "common/BenchWritableFolder.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVScriptedTemplates.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"
#include "support/SGFileUtils.h"

namespace {

constexpr double kGoalMs = 5.0;
constexpr int kQuadrants = 70;

// The region map's story side, as far as the factory asks it.
class OfferBenchHost : public KVTurnStoryHost {
public:
    // The host owns none of these. withLateSave fills them after the save is complete, and they
    // are valid only while its callback runs.
    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    KV2GameDataModel* gameData = nullptr;
    KVMapShipSprite* ship = nullptr;
    KVEMapQuadrantModel* quadrant = nullptr;
    sg::SGDictionary* planets = nullptr;
    KVECharacterRankModel* rank = nullptr;

    CCGGameDb* getGameDb() override { return db; }
    CCGDataDb* getDataDb() override { return data; }
    KV2GameDataModel* getGameData() override { return gameData; }
    KVMapShipSprite* getShipSprite() override { return ship; }
    // The ship is in no zone and at no world, yet in region 1, which agrees with the quadrant and
    // planets that withLateSave loads.
    int currentZoneId() override { return 0; }
    KVEMapZoneModel* getCurrentZone() override { return nullptr; }
    KVEMapQuadrantModel* getCurrentQuadrant() override { return quadrant; }
    int worldIdAtShip() override { return 0; }
    int mapRegionId() override { return 1; }
    sg::SGDictionary* getRegionPlanets() override { return planets; }
    KVECharacterRankModel* getCharacterRank(int) override { return rank; }
    int getCurrentLocationId() override { return 1; }
    // The calls that would act on the map, the crew or the screen do nothing, so the host itself
    // carries no change from one request to the next.
    void queueMapAction(const MapAction&) override {}
    int getStoryPhase() override { return 2; }
    bool hasReachedStoryPhase(int) override { return false; }
    int combatBaseLevel() override { return 3; }
    bool getShipCombatFlag() override { return false; }
    void scoreDidChange(KVEGameScoreModel*) override {}
    void postShipsLogEntry(KVEShipsLogModel*, bool) override {}
    void gainCrewExperience(int, int) override {}
    void refreshShipCrewTotals() override {}
    void refreshMapMarks() override {}
    void lowerSpiritOfCrewMembers(int, int) override {}
    void damageRandomCompartment(int) override {}
    void damageRandomCrew(int, int, bool) override {}
    int createContact(int, int, int, const std::string&, int) override { return 0; }
    void removeContact(KVEGameContactModel*) override {}
    void linkRandomContacts(KVEGameContactModel*, int) override {}
    void recruitCrewMember(int, int) override {}
    void createScriptedContact(int, int) override {}
    int generateConfiguredMission(int, int) override { return 0; }
    bool runTurnCheckpoint() override { return true; }
    void updateGalaxy() override {}
    void commitSaveTransaction() override {}
    void openShipStatus() override {}
    void startShipCombat(int, int, int, int, bool) override {}
    void startPendingCombat() override {}
    int buildPathToZone(int) override { return -1; }
    void startNavigation(bool) override {}
    int generateScriptedMission(int, int) override { return 0; }
    void applyArcPostCode(int, int) override {}
    bool driftCrewTrait(KVEGameCharacterModel*, int, bool) override { return false; }
};

// The map tables are refilled through the save's own connection. One transaction covers roughly
// 6,000 inserts, as SQLite would otherwise commit each one separately. It also means that this
// function must not be called with a transaction already open.
void fillGalaxy(CppSQLite3DB& sql)
{
    sql.execDML("BEGIN;");
    // The rows of the existing map go first, since the new ones use ids counted from 1 that could
    // clash with them.
    for (const char* table : {"MapZone", "MapPlanet", "MapQuadrant", "MapRouteDistance"}) {
        sql.execDML((std::string("DELETE FROM map.") + table + ";").c_str());
    }
    int zone = 1;
    for (int q = 1; q <= kQuadrants; ++q) {
        const std::string qs = std::to_string(q);
        // Factions cycle through 1 to 9: quadrant 1 gets 2, quadrant 8 gets 9 and quadrant 9 wraps
        // round to 1.
        const int faction = q % 9 + 1;
        sql.execDML(("INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES (" + qs +
                     ", 'Quadrant " + qs + "', " + qs + ", 1, " + std::to_string(faction) + ");")
                        .c_str());
        // Each ordered pair gets a row, a quadrant with itself included, which makes 70 x 70 =
        // 4,900. The count is the same both ways and stays within 0 to 11: quadrants 1 and 12 are
        // 11 jumps apart, 1 and 13 wrap to 0.
        for (int other = 1; other <= kQuadrants; ++other) {
            sql.execDML(("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + qs +
                         ", " + std::to_string(other) + ", " + std::to_string(std::abs(q - other) % 12) + ");")
                            .c_str());
        }
        for (int p = 0; p < 3; ++p) {
            // Ten ids are set aside per quadrant and three are used, so they cannot overlap:
            // quadrant 1 has worlds 10 to 12, quadrant 70 has 700 to 702. withLateSave and the
            // rumour request rely on world 10 being in quadrant 1.
            const int planet = q * 10 + p;
            sql.execDML(("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, type, factionId) VALUES (" +
                         std::to_string(planet) + ", " + qs + ", 1, 'World " + std::to_string(planet) + "', 4, " +
                         std::to_string(faction) + ");")
                            .c_str());
            // The zone counter is not reset between worlds, so ids run from 1 to 840, twelve to a
            // quadrant. Only the first nine zones get a story id, equal to their own id.
            for (int z = 0; z < 4; ++z, ++zone) {
                const int zoneType = z == 3 ? 9 : z + 1;
                // Two zones belong to the quadrant's faction, the third to the next faction and
                // the fourth to none. In quadrant 1, of faction 2, that gives 2, 2, 3 and 0; after
                // faction 9 the next one is 1.
                const int zoneFaction = z == 3 ? 0 : (z == 2 ? (faction % 9) + 1 : faction);
                sql.execDML(("INSERT INTO map.MapZone (_id, name, planetId, zoneType, lawType, dangerRating, "
                             "factionId, zoneStoryId) VALUES (" +
                             std::to_string(zone) + ", 'Zone', " + std::to_string(planet) + ", " +
                             std::to_string(zoneType) + ", 2, 4, " + std::to_string(zoneFaction) + ", " +
                             std::to_string(zone <= 9 ? zone : 0) + ");")
                                .c_str());
            }
        }
    }
    // Contact number c lives in zone c, so the 150 contacts fill the zones of the first twelve
    // quadrants and half of the thirteenth. The first nine carry story ids 1 to 9, matching the
    // zones they stand in.
    for (int c = 1; c <= 150; ++c) {
        sql.execDML(("INSERT INTO GameContact (contactId, factionId, mapZoneId, influenceScore, displayName, "
                     "storyContactId) VALUES (1, " +
                     std::to_string(c % 9 + 1) + ", " + std::to_string(c) + ", 40, 'Contact', " +
                     std::to_string(c <= 9 ? c : 0) + ");")
                        .c_str());
    }
    sql.execDML("COMMIT;");
}

// The late-game save made afresh for a run: the galaxy, the game data, the
// host and an open transaction; a forced type (0: none) makes the procedural
// choice land on it, as the data's forcing row does.
void withLateSave(int forcedType, const std::function<void(OfferBenchHost&, CppSQLite3DB&)>& run)
{
    sgbench::freshWritableFolder("mission-offer-bench");
    // The host retains nothing it is given, so this pool has to stay open until run has returned;
    // popping it at the end lets go of the models made here.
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
                     "VALUES (1, 5000, 1, 3, 1.0, 1.0, 1.0);");
        // This opens and commits a transaction of its own, so it has to come before the long-lived
        // one below, because SQLite does not nest BEGIN.
        fillGalaxy(*sql);
        if (forcedType != 0) {
            // The existing option1 = 3 rows are replaced by a single one naming the wanted type,
            // which leaves the choice no other forced type. With 0 the configuration stays as it
            // was loaded.
            data.getDb()->execDML(("DELETE FROM MissionConfig WHERE option1 = 3; INSERT INTO MissionConfig "
                                   "(groupId, option1, option2) VALUES (" + std::to_string(forcedType) + ", 3, -1);")
                                      .c_str());
            // Planet rumour requests pass 10 and conflict requests pass 5, so those two rows must
            // exist under these ids. Both span turn 5000, the save's current turn.
            sql->execDML("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) "
                         "VALUES (10, 8, 1, 9000, 1);");
            sql->execDML("INSERT INTO GameConflict (_id, factionId, factionId2, conflictType, turnStarted, "
                         "turnEnding) VALUES (5, 1, 2, 4, 0, 9999);");
        }
        // With this outer transaction open, releasing a savepoint in makeAndRollBack merely drops
        // it. Without it the savepoint would be the outermost one, and its RELEASE would act as a
        // commit.
        sql->execDML("begin transaction");

        OfferBenchHost host;
        host.db = &db;
        host.data = &data;
        host.gameData = gamedb::readGameDataModel2(db, 1);
        host.quadrant = gamedb::readMapQuadrant(db, 1);
        host.planets = sg::SGDictionary::create();
        // Worlds 10 to 12 are those of quadrant 1, the current quadrant; they are keyed 0 to 2,
        // not by their ids.
        for (int p = 0; p < 3; ++p) {
            host.planets->setObject(gamedb::readMapPlanetById(db, 10 + p), p);
        }
        host.rank = KVECharacterRankModel::create();
        host.ship = KVMapShipSprite::create();
        KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
        captain->setLevel(20);
        host.ship->setCaptain(captain);
        // The seed is set after the setup, so every run starts from the same random sequence. It
        // is not set again between iterations, so successive requests draw different numbers from
        // it.
        setRandomState(12345);
        run(host, *sql);
        db.closeDatabase();
        data.closeDatabase();
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
}

// This measures the CPU time of the whole process, so waiting is not counted. The nanosecond
// difference may be negative and still adds up: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
double cpuMsSince(const timespec& started)
{
    timespec ended{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ended);
    return static_cast<double>(ended.tv_sec - started.tv_sec) * 1e3 +
           static_cast<double>(ended.tv_nsec - started.tv_nsec) / 1e6;
}

// One request made and rolled back; whether it made a mission.
bool makeAndRollBack(OfferBenchHost& host, CppSQLite3DB& sql, int kind, int kindArg)
{
    // The factory and the models it makes are let go before the next request, so memory does not
    // grow with the iteration count.
    sg::SGPoolManager::sharedPoolManager()->push();
    sql.execDML("SAVEPOINT bench_offer;");
    KVMissionFactory* factory = KVMissionFactory::create(nullptr, 5, kind, kindArg, &host);
    // The result is taken before the rollback, which removes the mission's rows. A return value of
    // 0 or less counts as no mission made.
    const bool made = factory->generateMission() > 0;
    sql.execDML("ROLLBACK TO bench_offer;");
    // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack; without the
    // RELEASE one more would be left behind by each request.
    sql.execDML("RELEASE bench_offer;");
    sg::SGPoolManager::sharedPoolManager()->pop();
    return made;
}

// Offers of one request kind.
void runOffers(benchmark::State& state, int forcedType, int kind, int kindArg)
{
    withLateSave(forcedType, [&](OfferBenchHost& host, CppSQLite3DB& sql) {
        int made = 0;
        timespec started{};
        // The clock starts inside the callback, so building the save is left out of cpu_ms. The
        // rollback of each request is included.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &started);
        for (auto _ : state) {
            made += makeAndRollBack(host, sql, kind, kindArg) ? 1 : 0;
        }
        const double cpuMs = cpuMsSince(started) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        state.counters["cpu_ms"] = cpuMs;
        state.counters["goal_ms"] = kGoalMs;
        // This is a total over the run, not a mean. Compared with the iteration count it shows
        // whether requests ended early without a mission, which would make the time look better
        // than it is.
        state.counters["offers_made"] = made;
        state.SetLabel(cpuMs < kGoalMs ? "within goal (under 5 ms)" : "ABOVE GOAL (under 5 ms)");
    });
}

// Every scripted template made once per iteration; the slowest template's
// mean time (its id in the counter) is held against the goal.
void scriptedTemplates(benchmark::State& state)
{
    withLateSave(0, [&](OfferBenchHost& host, CppSQLite3DB& sql) {
        // The court arc's people and memories: the rival princess, the
        // family's court, a captain of a noble house, the wreck and the court.
        sql.execDML("INSERT INTO GameContact (contactId, factionId, mapZoneId, influenceScore, displayName, "
                    "storyContactId) VALUES (12, 3, 21, 40, 'Rival', 5004), (12, 2, 13, 40, 'Family', 5001);");
        sql.execDML("INSERT INTO GameState (stateType, stateStatus) VALUES (5030, 33), (5305, 45);");
        // Like the contacts and states above, this row is written before any savepoint is set, so
        // each template finds it again after the previous one's rollback. Its turns 1 to 9000
        // include the save's turn 5000.
        sql.execDML("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
                    "characterIgnored, gameContactId) VALUES (4, 8, 1, 9000, 1, 0, 0);");
        // The captain shares faction 2 with the second contact inserted above.
        host.ship->getCaptain()->setFactionId(2);
        const std::vector<int> templates = scriptedTemplateIds();
        std::map<int, double> totals;
        int made = 0;
        for (auto _ : state) {
            for (int templateId : templates) {
                timespec started{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &started);
                made += makeAndRollBack(host, sql, KVMissionFactory::kKindTemplate, templateId) ? 1 : 0;
                // A template's first time is added to the zero that the map creates for a new key.
                totals[templateId] += cpuMsSince(started);
            }
        }
        // All templates run equally often, so the largest total also has the largest mean: 12 ms
        // over 3 iterations is reported as 4 ms. With no templates the search returns end(), and
        // both counters are set to 0.
        const auto worst = std::max_element(totals.begin(), totals.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
        const double cpuMs = worst != totals.end()
                                 ? worst->second / static_cast<double>(std::max<int64_t>(state.iterations(), 1))
                                 : 0.0;
        state.counters["slowest_ms"] = cpuMs;
        state.counters["slowest_template"] = worst != totals.end() ? worst->first : 0;
        state.counters["goal_ms"] = kGoalMs;
        state.counters["missions_made"] = made;
        state.SetLabel(cpuMs < kGoalMs ? "within goal (under 5 ms)" : "ABOVE GOAL (under 5 ms)");
    });
}

void missionOffer(benchmark::State& state)
{
    runOffers(state, 0, KVMissionFactory::kKindQuadrantRumor, 0);
}

// One procedural family's type, forced; salvage asks at a planet rumour and
// conflict intel for a conflict, as their requests do.
void missionFamily(benchmark::State& state)
{
    // The benchmark argument is the forced type, and it also picks the kind of request. Type 445
    // asks at the rumour on world 10, while type 320 falls through to a quadrant rumour with
    // argument 0.
    const int type = static_cast<int>(state.range(0));
    if (type >= 440 && type <= 446) {
        runOffers(state, type, KVMissionFactory::kKindPlanetRumor, 10);
    } else if (type == 712) {
        runOffers(state, type, KVMissionFactory::kKindConflict, 5);
    } else {
        runOffers(state, type, KVMissionFactory::kKindQuadrantRumor, 0);
    }
}

}  // namespace

BENCHMARK(missionOffer)->Unit(benchmark::kMillisecond);
// The longest build of each family.
BENCHMARK(missionFamily)
    ->Unit(benchmark::kMillisecond)
    ->Arg(320)
    ->Arg(413)
    ->Arg(445)
    ->Arg(551)
    ->Arg(581)
    ->Arg(608)
    ->Arg(641)
    ->Arg(701)
    ->Arg(716);
// The scripted templates, each generated once per iteration.
BENCHMARK(scriptedTemplates)->Unit(benchmark::kMillisecond);
