#pragma once

#include <functional>
#include <vector>

class CCGMapDb;
class KVEArray;
class KVEShortestPathStep;

// Shortest routes over the quadrant graph, counted in quadrants.

// Inserts the step before the first listed step whose F score is at least its
// own (so among equal scores the newest comes first); the list retains it.
void insertPathStepSorted(KVEShortestPathStep* step, KVEArray* openSteps);

// The quadrants across a quadrant's active gates, in the map database's order.
using QuadrantNeighbours = std::function<std::vector<int>(int quadrantId)>;

// The number of quadrants on a shortest route from start to target, both
// counted: 1 for the same quadrant, 2 across one gate; -1 when the target
// cannot be reached or the search goes 100 hops deep.
int quadrantPathLength(int targetQuadrantId, int startQuadrantId, const QuadrantNeighbours& neighbours);
// The same over the active gates of the open map database.
int quadrantPathLength(int targetQuadrantId, int startQuadrantId, CCGMapDb& mapDb);

// The neighbour reader over the map database's active gates.
QuadrantNeighbours mapDbNeighbours(CCGMapDb& mapDb);
