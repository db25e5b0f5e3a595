#pragma once

#include <functional>
#include <vector>

#include "base/SGGeometry.h"

class CCGGameDb;
namespace sg {
class SGDictionary;
}

// A course over the galaxy's quadrant graph: a best-first search with unit
// costs from the ship's quadrant to a chosen one, over the quadrants one open
// gate apart. Steps are told apart by their tile on the galactic map.
struct KVQuadrantCourseGraph {
    // The quadrants across the quadrant's open gates, in the save's order.
    std::function<std::vector<int>(int quadrantId)> neighbours;
    // The tile of an active quadrant on the galactic map; false for a
    // quadrant the map does not show (the search skips it).
    std::function<bool(int quadrantId, sg::SGPoint& tile)> tileOf;
};

enum class KVCourseResult {
    // Start and goal are the same tile: nothing to plot.
    SamePlace,
    Found,
    // No open gates lead there, or the search went 100 hops deep first.
    Unreachable,
};

class KVEArray;
class KVEShortestPathStep;

// Keeps the search's open list ordered by F (G + H, truncated): the step goes
// before the first one whose F is not below its own, so of equal F the newest
// is tried first.
void insertInOpenSteps(KVEShortestPathStep* step, KVEArray* openSteps);

// The quadrant ids from the first hop after the start to the goal.
KVCourseResult plotQuadrantCourse(sg::SGPoint startTile, int startQuadrantId, sg::SGPoint goalTile,
                                  const KVQuadrantCourseGraph& graph, int searchLimit, std::vector<int>& path);

// The graph of the save's open gates, with tiles taken from the map's own
// table of quadrant tiles.
KVQuadrantCourseGraph saveCourseGraph(CCGGameDb& db, std::function<bool(int, sg::SGPoint&)> tileOf);

// The same graph over gates already read (active MapGate rows keyed by _id):
// a quadrant's neighbours are those of the gates ending at it, then those of
// the gates starting at it, each in gate order, as the save's read gives them.
KVQuadrantCourseGraph gateCourseGraph(sg::SGDictionary* gates, std::function<bool(int, sg::SGPoint&)> tileOf);

// Replaces the save's course by one row per hop (worldId 0), in travel order.
void writeCourseRows(CCGGameDb& db, const std::vector<int>& path);

// How a gate's line shows a hop: which arrow points along the travel.
struct KVCourseLine {
    int gateId = -1;
    // True when the hop runs from the gate's quadrant1 end to its quadrant2
    // end (arrow 1003), false for the other way (arrow 1002).
    bool towardsQuadrant2 = false;
};

// The lines of a course starting at fromQuadrantId; a hop without an open
// gate gives gateId -1 and stays plain.
std::vector<KVCourseLine> courseLines(CCGGameDb& db, int fromQuadrantId, const std::vector<int>& path);
