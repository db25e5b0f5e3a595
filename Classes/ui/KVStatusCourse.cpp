/*
 * Plots courses for the status panels and moves the view back to the map. plot and plotToZone
 * build a route inside a database savepoint, and only a route of at least one quadrant is released
 * and passed on to travelToWaypoint. The remaining functions work on the host: returnToMap closes
 * the panel's surroundings, centreOnWorld and focusQuadrant turn the map to a place, and
 * fitCourseBar resizes a button bar.
 */
#include "ui/KVStatusCourse.h"


#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "state/KVMapShipSprite.h"
#include "nodes/SGNode.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVLayerHalfTable.h"

namespace statuscourse {

bool shipIsAt(KVRegionMap* map, int quadrantId, int worldId)
{
    KVEMapQuadrantModel* here = map != nullptr ? map->getCurrentQuadrant() : nullptr;
    KVMapShipSprite* figure = map != nullptr ? map->getShipFigure() : nullptr;
    if (here == nullptr || figure == nullptr || map->getGameDb() == nullptr || worldId <= 0 ||
        here->getId() != quadrantId) {
        return false;
    }
    // A missing world shows as null or as id -1. The ship counts as being there when its figure
    // stands on the world's tile.
    KVERegionMapWorldModel* world = gamedb::readRegionMapWorld(*map->getGameDb(), here->getRegionId(), worldId);
    return world != nullptr && world->getId() != -1 && world->getTileX() == figure->getTileX() &&
           world->getTileY() == figure->getTileY();
}

int plot(KVRegionMap* map, int quadrantId, int worldId, bool navigate)
{
    if (map == nullptr || map->getGameDb() == nullptr || quadrantId <= 0) {
        return -1;
    }
    // Asked only when setting off: a mere waypoint to the ship's own world still goes on to build
    // the route.
    if (navigate && shipIsAt(map, quadrantId, worldId)) {
        return kAlreadyThere;
    }
    // Building the route clears the stored one first; a search that finds no
    // way must leave the old course standing.
    KVESavepoint savepoint(*map->getGameDb()->getDb(), "status_plot_course");
    const int n = map->buildQuadrantPath(quadrantId, worldId > 0 ? worldId : 0, 0);
    if (n < 1) {
        sg::SGLog("No route to quadrant %d (world %d): the course stays as it was", quadrantId, worldId);
        return -1;
    }
    // Leaving before this line lets the savepoint take back the cleared route. Past it the new
    // route is kept, ready for travelToWaypoint.
    savepoint.release();
    map->travelToWaypoint(navigate);
    return n;
}

int plotToZone(KVRegionMap* map, int mapZoneId)
{
    KVTurnProcessor* turns = map != nullptr ? map->getTurnProcessor() : nullptr;
    if (turns == nullptr || map->getGameDb() == nullptr || mapZoneId <= 0) {
        return -1;
    }
    // As above: a search that finds no way keeps the stored course.
    KVESavepoint savepoint(*map->getGameDb()->getDb(), "status_plot_zone");
    const int n = turns->buildPathToZone(mapZoneId);
    if (n < 1) {
        // The stored route is still undone at this point only by the return that follows, as the
        // savepoint ends with the function.
        sg::SGLog("No route to zone %d: the course stays as it was", mapZoneId);
        return -1;
    }
    savepoint.release();
    map->travelToWaypoint(false);
    return n;
}

void returnToMap(sg::SGNode* panel, KVMapOverlayDelegate* delegate, int hostKind)
{
    if (delegate == nullptr) {
        return;
    }
    delegate->overlayDidClose();
    if (hostKind == kOverRegionMap) {
        // The list that holds the panel in its detail area.
        sg::SGNode* holder = nullptr;
        // The search starts at the panel's parent and stops at the nearest list; a null panel, or
        // one outside a list, removes nothing.
        for (sg::SGNode* node = panel != nullptr ? panel->getParent() : nullptr; node != nullptr;
             node = node->getParent()) {
            if (dynamic_cast<KVLayerHalfTable*>(node) != nullptr) {
                holder = node;
                break;
            }
        }
        if (holder != nullptr) {
            // Removing the list can destroy the panel inside it, so nothing after this may use the
            // panel.
            holder->removeFromParentAndCleanup(true);
        }
        return;
    }
    sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
}

void centreOnWorld(KVRegionMap* map, KVMapOverlayDelegate* delegate, int regionId, int worldId)
{
    if (delegate == nullptr || map == nullptr || map->getGameDb() == nullptr) {
        return;
    }
    KVERegionMapWorldModel* world = gamedb::readRegionMapWorld(*map->getGameDb(), regionId, worldId);
    if (world == nullptr || world->getId() == -1) {
        sg::SGLog("World %d of region %d has no map row: the map is not moved", worldId, regionId);
        return;
    }
    // The point is given in map tiles.
    delegate->showPoint(sg::SGPoint(static_cast<float>(world->getTileX()), static_cast<float>(world->getTileY())),
                        0);
}

void focusQuadrant(KVMapOverlayDelegate* delegate, int quadrantId)
{
    if (delegate != nullptr) {
        delegate->showQuadrant(quadrantId);
    }
}

sg::SGNode* fitCourseBar(sg::SGNode* pair)
{
    sg::SGArray* children = pair != nullptr ? pair->getChildren() : nullptr;
    // Only direct children are looked at, and each scalable sprite among them is resized; a null
    // pair comes back as null.
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* bar = dynamic_cast<sg::extension::SGScale9Sprite*>(children->objectAtIndex(i))) {
            bar->setContentSize(sg::SGSize(456.0f, 58.0f));
        }
    }
    return pair;
}

}  // namespace statuscourse
