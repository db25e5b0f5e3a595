// Shortest routes over tiny quadrant graphs, and the order of the open list.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "state/KVEArray.h"
#include "state/KVEShortestPathStep.h"
#include "state/KVQuadrantHopSearch.h"

namespace {

class QuadrantHopSearchTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

// Undirected active gates; the neighbour function records every lookup.
struct Graph {
    // Each gate is stored once, as a pair, and can be travelled both ways.
    std::vector<std::pair<int, int>> gates;
    // Mutable because neighbours() is const, so its lambda sees the graph as const and could not
    // count otherwise.
    mutable int lookups = 0;
    QuadrantNeighbours neighbours() const
    {
        // The lambda holds a pointer to this graph, so the graph has to outlive the function it
        // returns.
        return [this](int id) {
            ++lookups;
            std::vector<int> ids;
            // Two passes fix the order of the answer: first the gates that end at the quadrant,
            // then those that start there. In chain(3), quadrant 2 gives 1, then 3.
            for (const auto& [a, b] : gates) {
                if (b == id) {
                    ids.push_back(a);
                }
            }
            for (const auto& [a, b] : gates) {
                if (a == id) {
                    ids.push_back(b);
                }
            }
            return ids;
        };
    }
};

// Quadrants 1 to length joined in a row by length - 1 gates, so chain(100) is 99 hops long.
std::vector<std::pair<int, int>> chain(int length)
{
    std::vector<std::pair<int, int>> gates;
    for (int i = 1; i < length; ++i) {
        gates.emplace_back(i, i + 1);
    }
    return gates;
}

TEST_F(QuadrantHopSearchTest, HopCountsOnTinyGraphs)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> gates;
        int start;
        int target;
        int expected;
    };
    const Case cases[] = {
        {"same quadrant", {{1, 2}}, 1, 1, 1},
        {"neighbours", {{1, 2}}, 1, 2, 2},
        {"neighbours backwards", {{1, 2}}, 2, 1, 2},
        {"chain of three", chain(3), 1, 3, 3},
        {"chain of six", chain(6), 6, 1, 6},
        {"loop takes the short way", {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}, 1, 4, 3},
        {"shortcut across a loop", {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 5}, {2, 5}}, 3, 5, 3},
        {"unreachable", {{1, 2}, {3, 4}}, 1, 4, -1},
        {"99 hops are found", chain(100), 1, 100, 100},
        {"100 hops are too deep", chain(101), 1, 101, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph graph{c.gates};
        // The target comes before the start. The result counts quadrants, the start included: in
        // the loop, 1, 5, 4 gives 3 and beats 1, 2, 3, 4. No route, or one of 100 hops, gives -1.
        EXPECT_EQ(quadrantPathLength(c.target, c.start, graph.neighbours()), c.expected);
    }
}

TEST_F(QuadrantHopSearchTest, TheSameQuadrantNeedsNoLookup)
{
    Graph graph{{{1, 2}}};
    EXPECT_EQ(quadrantPathLength(1, 1, graph.neighbours()), 1);
    EXPECT_EQ(graph.lookups, 0);
}

TEST_F(QuadrantHopSearchTest, RoutesAreSymmetric)
{
    // Quadrants 2 and 4 are joined by a short way through 3 and a longer one through 5 and 6, and
    // 7 is a dead end, so both choice and backtracking are tried in each direction.
    Graph graph{{{1, 2}, {2, 3}, {3, 4}, {2, 5}, {5, 6}, {6, 4}, {7, 1}}};
    for (int a = 1; a <= 7; ++a) {
        for (int b = 1; b <= 7; ++b) {
            SCOPED_TRACE(testing::Message() << a << " to " << b);
            EXPECT_EQ(quadrantPathLength(b, a, graph.neighbours()), quadrantPathLength(a, b, graph.neighbours()));
        }
    }
}

// The second argument is G, not F: H is fixed at 1.0, so F is g + 1.
KVEShortestPathStep* stepWithF(int id, int g)
{
    KVEShortestPathStep* step = KVEShortestPathStep::createWithPosition(sg::SGPoint(id, id));
    step->setNodeId(id);
    step->setGScore(g);
    step->setHScore(1.0);
    return step;
}

// The cast is unchecked, so the list may hold nothing but steps.
std::vector<int> idsOf(KVEArray* list)
{
    std::vector<int> ids;
    for (sg::SGObject* object : *list) {
        ids.push_back(static_cast<KVEShortestPathStep*>(object)->getNodeId());
    }
    return ids;
}

TEST_F(QuadrantHopSearchTest, AStepGoesBeforeEveryStepOfEqualScore)
{
    KVEArray* open = KVEArray::create();
    insertPathStepSorted(stepWithF(1, 1), open);  // P, F 2
    insertPathStepSorted(stepWithF(2, 2), open);  // Q, F 3
    insertPathStepSorted(stepWithF(3, 1), open);  // R, F 2
    // R ties with P at F 2 and goes in front of it, so among equal scores the newest step leads. S
    // has the highest F and goes to the end.
    EXPECT_EQ(idsOf(open), (std::vector<int>{3, 1, 2}));
    insertPathStepSorted(stepWithF(4, 3), open);  // S, F 4
    EXPECT_EQ(idsOf(open), (std::vector<int>{3, 1, 2, 4}));
}

}  // namespace
