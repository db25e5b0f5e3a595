// Making the largest galaxies from a seed: the template copied into a new
// map file, every phase of the generator and the one commit. The goal is
// under 100 ms of CPU for the largest galaxy of either version: 70 quadrants
// of version 2, 40 of version 1 (its region data holds no more).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "db/datadb/CCGDataDb.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "support/SGFileUtils.h"

namespace {

constexpr int kBenchMapId = 900;
constexpr double kGoalMs = 100.0;

void makeGalaxy(benchmark::State& state, int version, int quadrants)
{
    if (std::getenv("SG_WRITABLE_DIR") == nullptr) {
        const std::string folder = (std::filesystem::temp_directory_path() / "galaxy-bench/").string();
        std::filesystem::create_directories(folder);
        setenv("SG_WRITABLE_DIR", folder.c_str(), 1);
        sg::SGFileUtils::purgeFileUtils();
    }
    sg::SGPoolManager::sharedPoolManager()->push();
    {
        CCGDataDb data;
        data.openDatabase(false);
        KVGalaxyMapRequest request;
        request.version = version;
        request.quadrantCount = quadrants;
        request.density = 5;
        int seed = 53091310;
        timespec started{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &started);
        for (auto _ : state) {
            request.seedNumber = seed++;
            sg::SGPoolManager::sharedPoolManager()->push();
            writeGalaxyMapFile(kBenchMapId, request, regionReaderOf(data)(version));
            sg::SGPoolManager::sharedPoolManager()->pop();
        }
        timespec ended{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ended);
        const double cpuMs = (static_cast<double>(ended.tv_sec - started.tv_sec) * 1e3 +
                              static_cast<double>(ended.tv_nsec - started.tv_nsec) / 1e6) /
                             static_cast<double>(state.iterations());
        state.counters["cpu_ms"] = cpuMs;
        state.counters["goal_ms"] = kGoalMs;
        state.SetLabel(cpuMs < kGoalMs ? "within goal (CPU under 100 ms)" : "ABOVE GOAL (CPU under 100 ms)");
        data.closeDatabase();
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
    std::filesystem::remove(sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "map_900.db");
}

void BM_GalaxyVersion2Of70Quadrants(benchmark::State& state) { makeGalaxy(state, 2, 70); }
void BM_GalaxyVersion1Of40Quadrants(benchmark::State& state) { makeGalaxy(state, 1, 40); }

}  // namespace

BENCHMARK(BM_GalaxyVersion2Of70Quadrants)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalaxyVersion1Of40Quadrants)->Unit(benchmark::kMillisecond);
