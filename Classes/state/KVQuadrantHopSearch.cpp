/*
 * Finds how many quadrants a shortest route passes through, using a best-first search over an open
 * and a closed list of steps. A neighbour function supplies the graph, and the map database
 * overload only wraps one around that database. Every gate costs 1 and each neighbour gets the
 * same estimate of 1, so steps leave the open list in order of hops, and the parent links then
 * give the length.
 */
#include "state/KVQuadrantHopSearch.h"

#include <algorithm>

#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "db/mapdb/CCGMapDb.h"
#include "state/KVEArray.h"
#include "state/KVEShortestPathStep.h"
#include "models/world/KVEMapQuadrantModel.h"

namespace {

constexpr int kDepthLimit = 100;

// Lookups in the lists pass a newly made step, so they rely on steps comparing by value and not by
// address.
KVEShortestPathStep* stepFor(int quadrantId)
{
    const float at = static_cast<float>(quadrantId);
    KVEShortestPathStep* step = KVEShortestPathStep::createWithPosition(sg::SGPoint(at, at));
    step->setNodeId(quadrantId);
    return step;
}

}  // namespace

void insertPathStepSorted(KVEShortestPathStep* step, KVEArray* openSteps)
{
    const int f = step->getFScore();
    unsigned int index = 0;
    for (; index < openSteps->count(); ++index) {
        if (static_cast<KVEShortestPathStep*>(openSteps->objectAtIndex(index))->getFScore() >= f) {
            break;
        }
    }
    openSteps->insertObject(step, index);
}

int quadrantPathLength(int targetQuadrantId, int startQuadrantId, const QuadrantNeighbours& neighbours)
{
    KVEArray* open = KVEArray::create();
    KVEArray* closed = KVEArray::create();
    insertPathStepSorted(stepFor(startQuadrantId), open);
    int deepest = 0;
    while (true) {
        // The open list is never empty here: it starts with one step, and the end of the loop
        // returns once it runs out.
        auto* current = static_cast<KVEShortestPathStep*>(open->objectAtIndex(0));
        // The closed list keeps the step (and so its parent chain) alive.
        closed->addObject(current);
        open->removeObjectAtIndex(0);
        if (current->getNodeId() == targetQuadrantId) {
            int count = 0;
            // Counted before the lists are cleared, since clearing drops their hold on the parents
            // walked here. A route from 4 over 7 to 9 counts 3.
            for (KVEShortestPathStep* s = current; s != nullptr; s = s->getParent()) {
                ++count;
            }
            open->removeAllObjects();
            closed->removeAllObjects();
            return count;
        }
        for (int id : neighbours(current->getNodeId())) {
            KVEShortestPathStep* step = stepFor(id);
            if (closed->containsObject(step)) {
                continue;
            }
            const int listed = open->indexOfObject(step);
            if (listed < 0) {
                step->setParent(current);
                step->setStepCount(current->getStepCount() + 1);
                deepest = std::max(deepest, step->getStepCount());
                step->setGScore(current->getGScore() + 1);
                step->setHScore(1.0);
                insertPathStepSorted(step, open);
            } else {
                auto* known = static_cast<KVEShortestPathStep*>(open->objectAtIndex(static_cast<unsigned int>(listed)));
                if (current->getGScore() + 1 < known->getGScore()) {
                    // Taking the step out drops the list's reference, so this one keeps it alive
                    // until it is listed again under its new score.
                    const sg::SGHeld heldKnown(known);
                    open->removeObjectAtIndex(static_cast<unsigned int>(listed));
                    known->setGScore(current->getGScore() + 1);
                    insertPathStepSorted(known, open);
                }
            }
        }
        if (deepest >= kDepthLimit || open->count() == 0) {
            return -1;
        }
    }
}

QuadrantNeighbours mapDbNeighbours(CCGMapDb& mapDb)
{
    // The reader captures the database by reference, so it must not outlive it.
    return [&mapDb](int quadrantId) {
        std::vector<int> ids;
        sg::SGArray* quadrants = mapDb.readMapQuadrantsConnectedTo(quadrantId);
        for (sg::SGObject* object : *quadrants) {
            ids.push_back(static_cast<KVEMapQuadrantModel*>(object)->getId());
        }
        return ids;
    };
}

int quadrantPathLength(int targetQuadrantId, int startQuadrantId, CCGMapDb& mapDb)
{
    return quadrantPathLength(targetQuadrantId, startQuadrantId, mapDbNeighbours(mapDb));
}
