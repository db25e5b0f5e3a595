// Plotting a galactic-map course across the largest galaxy (70 quadrants):
// the best-first search between the two quadrants farthest apart, with the
// neighbours read from the map database on every expansion, and over the
// open gates read once, as the galactic map holds them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "ui/KVGalaxyMapGeometry.h"
#include "map/KVQuadrantCourse.h"
#include "models/world/KVEMapGateModel.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "state/KVQuadrantHopSearch.h"
#include "support/SGFileUtils.h"

namespace {

// The clean-up at the end of plotAcrossGalaxy spells this id out in the file name it removes, so
// the two must change together.
constexpr int kCourseBenchMapId = 901;

struct CourseBenchGalaxy {
    // Each gate is entered under both of its quadrants, so every neighbour is itself a key; a
    // quadrant without a gate has no entry.
    std::map<int, std::vector<int>> adjacency;
    int from = 0;
    int to = 0;
    int hops = 0;
};

// The pair of quadrants with the longest shortest route.
CourseBenchGalaxy farthestPair(CCGMapDb& map)
{
    CourseBenchGalaxy g;
    sg::SGDictionary* gates = map.readMapGatesActive();
    SGDICT_FOREACH(gates, element)
    {
        auto* gate = static_cast<KVEMapGateModel*>(element->getObject());
        g.adjacency[gate->getQuadrant1_id()].push_back(gate->getQuadrant2_id());
        g.adjacency[gate->getQuadrant2_id()].push_back(gate->getQuadrant1_id());
    }
    // A breadth-first pass from every quadrant: the queue is first in, first out, so the depth at
    // which a quadrant is first reached is its fewest hops. On a chain 1-2-3, start 1 finds depth
    // 2 at quadrant 3; start 3 finds the same depth, but the strict comparison keeps the first
    // pair.
    for (const auto& start : g.adjacency) {
        std::map<int, int> depth{{start.first, 0}};
        std::deque<int> queue{start.first};
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            for (int next : g.adjacency[at]) {
                // The emplace doubles as the visited test: it fails for a quadrant that already
                // has a depth, which also absorbs two gates joining the same pair.
                if (depth.emplace(next, depth[at] + 1).second) {
                    queue.push_back(next);
                    if (depth[next] > g.hops) {
                        g.hops = depth[next];
                        g.from = start.first;
                        g.to = next;
                    }
                }
            }
        }
    }
    return g;
}

// The course search's distance estimate needs a tile per quadrant; a grid of
// ten slots a row stands in for the world map here.
sg::SGPoint benchSlotTile(int quadrantId)
{
    // Quadrant 23 has slot 22, column 2 and row 2, and so tile (10, 10). Ids of zero or below
    // share slot 0 with quadrant 1.
    const int slot = quadrantId > 0 ? quadrantId - 1 : 0;
    return sg::SGPoint(static_cast<float>(2 + 4 * (slot % 10)), static_cast<float>(2 + 4 * (slot / 10)));
}

// The benchmark library may call this several times while it settles the iteration count, and each
// call builds the map again; only the loop over state is timed.
void plotAcrossGalaxy(benchmark::State& state, bool fromDatabase)
{
    if (std::getenv("SG_WRITABLE_DIR") == nullptr) {
        const std::string folder = (std::filesystem::temp_directory_path() / "course-bench/").string();
        std::filesystem::create_directories(folder);
        setenv("SG_WRITABLE_DIR", folder.c_str(), 1);
        sg::SGFileUtils::purgeFileUtils();
    }
    // This outer pool holds what the set-up autoreleases until after the inner block has destroyed
    // its database objects.
    sg::SGPoolManager::sharedPoolManager()->push();
    {
        CCGDataDb data;
        data.openDatabase(false);
        KVGalaxyMapRequest request;
        request.version = 2;
        request.quadrantCount = 70;
        request.density = 5;
        request.seedNumber = 53091310;
        writeGalaxyMapFile(kCourseBenchMapId, request, regionReaderOf(data)(2));
        data.closeDatabase();

        CCGMapDb map;
        map.openDatabase(kCourseBenchMapId, 2);
        const CourseBenchGalaxy g = farthestPair(map);
        KVQuadrantCourseGraph graph;
        // The map stays open until the loop is over, because this choice reads it during the
        // search.
        if (fromDatabase) {
            graph.neighbours = mapDbNeighbours(map);
        } else {
            graph = gateCourseGraph(map.readMapGatesActive(), {});
        }
        graph.tileOf = [](int id, sg::SGPoint& tile) {
            tile = benchSlotTile(id);
            return true;
        };
        std::vector<int> path;
        for (auto _ : state) {
            // A pool for each iteration keeps autoreleased objects from piling up over the run;
            // pushing and draining it is part of the measured time.
            sg::SGPoolManager::sharedPoolManager()->push();
            plotQuadrantCourse(benchSlotTile(g.from), g.from, benchSlotTile(g.to), graph, 100, path);
            sg::SGPoolManager::sharedPoolManager()->pop();
            benchmark::DoNotOptimize(path.data());
        }
        state.counters["hops"] = static_cast<double>(path.size());
        state.counters["quadrants"] = static_cast<double>(g.adjacency.size());
        map.closeDatabase();
    }
    sg::SGPoolManager::sharedPoolManager()->pop();
    // The file is removed only once the block above has closed the map database.
    std::filesystem::remove(sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "map_901.db");
}

void BM_QuadrantCourseOver70QuadrantsFromTheMapDb(benchmark::State& state) { plotAcrossGalaxy(state, true); }
void BM_QuadrantCourseOver70QuadrantsFromTheMapsGates(benchmark::State& state) { plotAcrossGalaxy(state, false); }

}  // namespace

BENCHMARK(BM_QuadrantCourseOver70QuadrantsFromTheMapDb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuadrantCourseOver70QuadrantsFromTheMapsGates)->Unit(benchmark::kMicrosecond);
