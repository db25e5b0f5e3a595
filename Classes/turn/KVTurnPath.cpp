// The travel path: A* over the quadrant graph (quadrants joined by open
// gates), written as the course rows in travel order.
#include <algorithm>
#include <vector>

#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/TravelPath.h"
#include "db/gamedb/Zones.h"
#include "state/KVEArray.h"
#include "state/KVEShortestPathStep.h"
#include "state/KVMapShipSprite.h"
#include "models/world/KVEGamePathStepModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "state/KVQuadrantHopSearch.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Upper bound on search depth: a neighbour queued at step count 100 ends the search as having no
// way, even if that neighbour is the target.
constexpr int kTurnPathMaxSteps = 100;

// The quadrant id serves as both coordinates, so two steps for one quadrant sit at equal points
// and different quadrants at different ones. A float keeps whole numbers exact up to 16777216;
// larger ids could share a point.
KVEShortestPathStep* turnPathStepFor(int quadrantId)
{
    const float at = static_cast<float>(quadrantId);
    KVEShortestPathStep* step = KVEShortestPathStep::createWithPosition(sg::SGPoint(at, at));
    step->setNodeId(quadrantId);
    return step;
}

}  // namespace

int KVTurnProcessor::buildQuadrantPath(int targetQuadrantId, int worldId, int startQuadrantId)
{
    CCGGameDb* db = m_host.turnGameDb();
    // The old course goes before the search starts, so a search that fails leaves no rows behind.
    gamedb::purgeGamePathSteps(*db);
    KVEArray* open = KVEArray::create();
    KVEArray* closed = KVEArray::create();

    const int start = startQuadrantId > 0 ? startQuadrantId : m_host.turnCurrentQuadrantId();
    KVEShortestPathStep* first = turnPathStepFor(start);
    insertPathStepSorted(first, open);
    int deepest = 0;
    KVEShortestPathStep* found = nullptr;
    while (found == nullptr) {
        // The front of the open list is taken as the best candidate, which relies on each
        // insertion going through insertPathStepSorted. The list is never empty here: it starts
        // with the first step, and the check at the loop's end returns once it runs out.
        auto* current = static_cast<KVEShortestPathStep*>(open->objectAtIndex(0));
        closed->addObject(current);
        open->removeObjectAtIndex(0);
        if (current->getNodeId() == targetQuadrantId) {
            found = current;
            break;
        }
        sg::SGArray* neighbours = gamedb::readMapQuadrantsConnectedTo(*db, current->getNodeId());
        for (unsigned int i = 0; neighbours != nullptr && i < neighbours->count(); ++i) {
            auto* quadrant = static_cast<KVEMapQuadrantModel*>(neighbours->objectAtIndex(i));
            KVEShortestPathStep* next = turnPathStepFor(quadrant->getId());
            // The step was made just now, so this lookup and the one in the open list find a
            // quadrant seen before only if steps compare by content, not by address.
            if (closed->containsObject(next)) {
                continue;
            }
            const int openIndex = open->indexOfObject(next);
            if (openIndex < 0) {
                next->setParent(current);
                next->setStepCount(current->getStepCount() + 1);
                deepest = std::max(deepest, next->getStepCount());
                next->setGScore(current->getGScore() + 1);
                // The estimate is the same for each neighbour, so it favours none of them and the
                // gates crossed so far, one per hop, decide between them.
                next->setHScore(1.0);
                insertPathStepSorted(next, open);
            } else {
                auto* known = static_cast<KVEShortestPathStep*>(open->objectAtIndex(openIndex));
                if (current->getGScore() + 1 < known->getGScore()) {
                    known->setGScore(current->getGScore() + 1);
                    // Leaving the list drops the list's hold on the step, so it is held here until
                    // it has been inserted again at its new place.
                    const sg::SGHeld heldKnown(known);
                    open->removeObjectAtIndex(static_cast<unsigned int>(openIndex));
                    insertPathStepSorted(known, open);
                }
            }
        }
        if (deepest >= kTurnPathMaxSteps || open->count() == 0) {
            return -1;
        }
    }

    // The chain is read while the lists still hold its steps: a parent link
    // does not keep its step alive.
    std::vector<int> hops;
    int count = 0;
    // The parent links run from target back to start, hence the insertion at the front. The start
    // is counted but gets no row: a way 5, 8, 12 returns 3 and stores 8 and 12. When start and
    // target are the same, the count is 1 and no quadrant row is written.
    for (KVEShortestPathStep* step = found; step != nullptr; step = step->getParent()) {
        ++count;
        if (step->getParent() != nullptr) {
            hops.insert(hops.begin(), step->getNodeId());
        }
    }
    open->removeAllObjects();
    closed->removeAllObjects();

    for (int quadrantId : hops) {
        KVEGamePathStepModel* row = KVEGamePathStepModel::create();
        row->setQuadrantId(quadrantId);
        row->setWorldId(0);
        gamedb::insertGamePathStep(*db, row);
    }
    // A row names either a quadrant or a world, with 0 in the other field. The world comes last
    // because it is reached from the final quadrant, and it is not part of the returned count.
    if (worldId > 0) {
        KVEGamePathStepModel* row = KVEGamePathStepModel::create();
        row->setQuadrantId(0);
        row->setWorldId(worldId);
        gamedb::insertGamePathStep(*db, row);
    }
    KVMapShipSprite* figure = m_host.turnShipFigure();
    if (figure != nullptr && figure->getGameShip() != nullptr) {
        // A tile destination set earlier is cleared once a new course stands; a failed search
        // returns before this and leaves it alone.
        figure->getGameShip()->setDestTileX(-1);
        figure->getGameShip()->setDestTileY(-1);
    }
    return count;
}

// Resolves zone to planet to region to quadrant, taking either a null or an id of -1 as not found.
// The lookups must all succeed before buildQuadrantPath is called, since that call deletes the
// current course first.
int KVTurnProcessor::buildPathToZone(int mapZoneId)
{
    CCGGameDb* db = m_host.turnGameDb();
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, mapZoneId);
    if (zone == nullptr || zone->getId() == -1) {
        return -1;
    }
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
    if (planet == nullptr || planet->getId() == -1) {
        return -1;
    }
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(*db, planet->getRegionId());
    if (quadrant == nullptr || quadrant->getId() == -1) {
        return -1;
    }
    return buildQuadrantPath(quadrant->getId(), planet->getWorldId(), 0);
}
