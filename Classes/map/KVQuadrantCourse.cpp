/*
 * Searches a route over a graph given as two functions, stores it as path rows and works out which
 * gate lines show it. Either graph builder can feed plotQuadrantCourse. The ids it yields, in
 * travel order and without the start, are what writeCourseRows and courseLines take. The search
 * itself knows nothing of the save; a database is read only if the graph's neighbours function
 * does so.
 */
#include "map/KVQuadrantCourse.h"

#include <algorithm>
#include <map>
#include <memory>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/TravelPath.h"
#include "state/KVEArray.h"
#include "state/KVEShortestPathStep.h"
#include "models/world/KVEGamePathStepModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "state/KVQuadrantHopSearch.h"

void insertInOpenSteps(KVEShortestPathStep* step, KVEArray* openSteps) { insertPathStepSorted(step, openSteps); }

KVCourseResult plotQuadrantCourse(sg::SGPoint startTile, int startQuadrantId, sg::SGPoint goalTile,
                                  const KVQuadrantCourseGraph& graph, int searchLimit, std::vector<int>& path)
{
    path.clear();
    if (startTile.equals(goalTile)) {
        return KVCourseResult::SamePlace;
    }
    KVEArray* open = KVEArray::create();
    KVEArray* closed = KVEArray::create();
    KVEShortestPathStep* first = KVEShortestPathStep::createWithPosition(startTile);
    first->setNodeId(startQuadrantId);
    insertInOpenSteps(first, open);
    int deepest = 0;
    while (true) {
        // The list cannot be empty here: the start was inserted before the loop, and a round that
        // leaves it empty returns at its end.
        auto* current = static_cast<KVEShortestPathStep*>(open->objectAtIndex(0));
        // The closed list keeps the step, and so its chain of parents, alive.
        closed->addObject(current);
        open->removeObjectAtIndex(0);
        if (current->getPosition().equals(goalTile)) {
            // The walk stops at the step without a parent, the start, whose id is therefore left
            // out. A route from 5 over 8 to 9 is gathered as 9, 8 and reversed to 8, 9.
            for (KVEShortestPathStep* s = current; s != nullptr && s->getParent() != nullptr; s = s->getParent()) {
                path.push_back(s->getNodeId());
            }
            std::reverse(path.begin(), path.end());
            return KVCourseResult::Found;
        }
        for (int id : graph.neighbours(current->getNodeId())) {
            sg::SGPoint tile;
            if (!graph.tileOf(id, tile)) {
                continue;
            }
            KVEShortestPathStep* step = KVEShortestPathStep::createWithPosition(tile);
            step->setNodeId(id);
            if (closed->containsObject(step)) {
                continue;
            }
            const int listed = open->indexOfObject(step);
            if (listed < 0) {
                step->setParent(current);
                step->setStepCount(current->getStepCount() + 1);
                deepest = std::max(deepest, step->getStepCount());
                step->setGScore(current->getGScore() + 1);
                // The same guess for each listed quadrant leaves the order to G alone, so nearer
                // quadrants are expanded first and the route found has the fewest hops.
                step->setHScore(1.0);
                insertInOpenSteps(step, open);
            } else {
                auto* known = static_cast<KVEShortestPathStep*>(open->objectAtIndex(static_cast<unsigned>(listed)));
                if (current->getGScore() + 1 < known->getGScore()) {
                    const sg::SGHeld heldKnown(known);
                    open->removeObjectAtIndex(static_cast<unsigned>(listed));
                    known->setGScore(current->getGScore() + 1);
                    insertInOpenSteps(known, open);
                }
            }
        }
        // Tested once the neighbours are listed: with a limit of 100, listing a step 100 hops out
        // ends the search even when that step is the goal.
        if (deepest >= searchLimit || open->count() == 0) {
            return KVCourseResult::Unreachable;
        }
    }
}

KVQuadrantCourseGraph saveCourseGraph(CCGGameDb& db, std::function<bool(int, sg::SGPoint&)> tileOf)
{
    KVQuadrantCourseGraph graph;
    // The database is held by reference and read at every call, so it must outlive the graph.
    graph.neighbours = [&db](int quadrantId) {
        std::vector<int> ids;
        sg::SGArray* quadrants = gamedb::readMapQuadrantsConnectedTo(db, quadrantId);
        if (quadrants != nullptr) {
            for (sg::SGObject* object : *quadrants) {
                ids.push_back(static_cast<KVEMapQuadrantModel*>(object)->getId());
            }
        }
        return ids;
    };
    graph.tileOf = std::move(tileOf);
    return graph;
}

KVQuadrantCourseGraph gateCourseGraph(sg::SGDictionary* gates, std::function<bool(int, sg::SGPoint&)> tileOf)
{
    std::vector<KVEMapGateModel*> ordered;
    SGDICT_FOREACH(gates, element) { ordered.push_back(static_cast<KVEMapGateModel*>(element->getObject())); }
    // Sorted by gate id so that the neighbour order does not hang on the dictionary's own order.
    std::sort(ordered.begin(), ordered.end(),
              [](const KVEMapGateModel* a, const KVEMapGateModel* b) { return a->getId() < b->getId(); });
    // Shared because the returned function outlives this call, and its copies then use one table.
    auto ending = std::make_shared<std::map<int, std::vector<int>>>();
    std::map<int, std::vector<int>> starting;
    for (const KVEMapGateModel* gate : ordered) {
        (*ending)[gate->getQuadrant2_id()].push_back(gate->getQuadrant1_id());
        starting[gate->getQuadrant1_id()].push_back(gate->getQuadrant2_id());
    }
    for (auto& [quadrant, across] : starting) {
        // Indexing adds an entry for a quadrant where no gate ends. With gate 1 from 7 to 9 and
        // gate 2 from 5 to 7, the neighbours of 7 are 5, then 9.
        std::vector<int>& all = (*ending)[quadrant];
        all.insert(all.end(), across.begin(), across.end());
    }
    KVQuadrantCourseGraph graph;
    graph.neighbours = [ending](int quadrantId) {
        auto found = ending->find(quadrantId);
        return found != ending->end() ? found->second : std::vector<int>{};
    };
    graph.tileOf = std::move(tileOf);
    return graph;
}

void writeCourseRows(CCGGameDb& db, const std::vector<int>& path)
{
    // Purging comes first, so an empty path simply leaves no course.
    gamedb::purgeGamePathSteps(db);
    for (int quadrantId : path) {
        KVEGamePathStepModel* row = KVEGamePathStepModel::create();
        row->setQuadrantId(quadrantId);
        row->setWorldId(0);
        gamedb::insertGamePathStep(db, row);
    }
}

std::vector<KVCourseLine> courseLines(CCGGameDb& db, int fromQuadrantId, const std::vector<int>& path)
{
    std::vector<KVCourseLine> lines;
    int prev = fromQuadrantId;
    for (int quadrantId : path) {
        KVCourseLine line;
        KVEMapGateModel* gate = gamedb::readMapGateForQuadPair(db, prev, quadrantId);
        if (gate != nullptr && gate->getId() != -1) {
            line.gateId = gate->getId();
            line.towardsQuadrant2 = gate->getQuadrant1_id() == prev;
        }
        // Added even without a gate, so that line i keeps belonging to hop i of the path.
        lines.push_back(line);
        prev = quadrantId;
    }
    return lines;
}
