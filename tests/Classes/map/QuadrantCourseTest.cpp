/*
 * Runs plotQuadrantCourse and insertInOpenSteps on small graphs held in memory. A graph is two
 * callbacks, one listing a quadrant's neighbours and one giving its tile, so a case needs only a
 * table of lists. The search takes the start as a tile and an id but the goal as a tile alone, and
 * hands back a result and the path's ids.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "state/KVEArray.h"
#include "state/KVEShortestPathStep.h"
#include "map/KVQuadrantCourse.h"

namespace {

// A graph given as lists, every quadrant on its own tile (id, 0).
KVQuadrantCourseGraph listedCourseGraph(std::map<int, std::vector<int>> lists)
{
    KVQuadrantCourseGraph graph;
    // The lists are captured by value, because the returned graph outlives this function's
    // parameter. A quadrant without an entry has no way out.
    graph.neighbours = [lists](int id) {
        auto found = lists.find(id);
        return found != lists.end() ? found->second : std::vector<int>{};
    };
    graph.tileOf = [](int id, sg::SGPoint& tile) {
        if (id >= 90) {
            return false;  // not shown on the map
        }
        tile = sg::SGPoint(static_cast<float>(id), 0);
        return true;
    };
    return graph;
}

// Must place an id just as tileOf does, since the goal is named by its tile and not its id.
sg::SGPoint courseTile(int id) { return sg::SGPoint(static_cast<float>(id), 0); }

TEST(QuadrantCourse, PlotsByCase)
{
    struct Case {
        const char* name;
        std::map<int, std::vector<int>> lists;
        int goal;
        KVCourseResult result;
        // The ids to travel through, without the start but with the goal: from 1 to 4 by way of 2
        // and 3 is {2, 3, 4}.
        std::vector<int> path;
    };
    const Case cases[] = {
        {"one hop", {{1, {2}}}, 2, KVCourseResult::Found, {2}},
        {"three hops in order", {{1, {2}}, {2, {1, 3}}, {3, {2, 4}}}, 4, KVCourseResult::Found, {2, 3, 4}},
        // Equal routes through 2 and 3, read 2 first: 3 goes in front of 2
        // with the same score, is expanded first and becomes the goal's parent.
        {"equal routes take the later neighbour", {{1, {2, 3}}, {2, {4}}, {3, {4}}}, 4, KVCourseResult::Found, {3, 4}},
        {"the shorter of two routes", {{1, {2, 5}}, {2, {3}}, {3, {4}}, {5, {4}}}, 4, KVCourseResult::Found, {5, 4}},
        {"no gate leads there", {{1, {2}}, {2, {1}}}, 7, KVCourseResult::Unreachable, {}},
        {"quadrants off the map are skipped", {{1, {95}}, {95, {4}}}, 4, KVCourseResult::Unreachable, {}},
        {"the ship's own quadrant", {{1, {2}}}, 1, KVCourseResult::SamePlace, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins with a stray id, so the cases expecting an empty path also show that the call
        // clears what it was given.
        std::vector<int> path{99};
        EXPECT_EQ(plotQuadrantCourse(courseTile(1), 1, courseTile(c.goal), listedCourseGraph(c.lists), 100, path),
                  c.result);
        EXPECT_EQ(path, c.path);
    }
}

TEST(QuadrantCourse, TheOpenListKeepsItsStepsByTruncatedScoreNewestFirst)
{
    struct Step {
        int id;
        int g;
        double h;
    };
    // F = G + H cut to a whole number: 1 + 0.5 and 0 + 1.0 both score 1.
    const Step steps[] = {{1, 2, 1.0}, {2, 1, 0.5}, {3, 2, 0.9}, {4, 0, 1.0}, {5, 3, 0.0}, {6, 0, 0.0}};
    KVEArray* open = KVEArray::create();
    for (const Step& s : steps) {
        KVEShortestPathStep* step = KVEShortestPathStep::createWithPosition(sg::SGPoint(s.id, 0));
        step->setNodeId(s.id);
        step->setGScore(s.g);
        step->setHScore(s.h);
        insertInOpenSteps(step, open);
    }
    // Step 3 scores 2.9, cut to 2, and so stays ahead of 1 with its 3. Step 5 also scores 3 and
    // goes in front of 1, as 4 does in front of 2.
    std::vector<int> order;
    for (unsigned i = 0; i < open->count(); ++i) {
        order.push_back(static_cast<KVEShortestPathStep*>(open->objectAtIndex(i))->getNodeId());
    }
    EXPECT_EQ(order, (std::vector<int>{6, 4, 2, 3, 5, 1}));
}

TEST(QuadrantCourse, StopsAtTheSearchLimit)
{
    // A chain 1 - 2 - ... - 60: 59 hops to the end.
    std::map<int, std::vector<int>> chain;
    // Ids stay below 90, so tileOf shows the whole chain, and 60 gets no list of its own.
    for (int id = 1; id < 60; ++id) {
        chain[id].push_back(id + 1);
    }
    std::vector<int> path;
    EXPECT_EQ(plotQuadrantCourse(courseTile(1), 1, courseTile(60), listedCourseGraph(chain), 100, path),
              KVCourseResult::Found);
    EXPECT_EQ(path.size(), 59u);
    EXPECT_EQ(plotQuadrantCourse(courseTile(1), 1, courseTile(60), listedCourseGraph(chain), 30, path),
              KVCourseResult::Unreachable);
    // The path still held the 59 ids of the first call, so the search that gave up must have
    // emptied it.
    EXPECT_TRUE(path.empty());
}

}  // namespace
