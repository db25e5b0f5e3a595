#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEMapResourceQuadrantModel;
class KVERegionMapDataModel;
class KVEResourcesByResourceModel;

// Small reads that many screens need: jumps between quadrants, the rare
// goods' home quadrants, places by story id, region map sizes and the trade
// goods' economy table. Static tables carry their "data." prefix.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The route from the first quadrant to the second as the galaxy stores it:
// the quadrants on it, both ends counted (2 for neighbours, one gate
// apart); 0 for the same quadrant, -1 when there is no route.
int readMapRouteDistance(CCGGameDb& db, int quadrant1, int quadrant2);
// The gate jumps a route of that stored distance takes: one fewer than its
// quadrants. 0 (the same quadrant) and -1 (no route) stay as they are.
int routeJumps(int routeDistance);
// The gate jumps from the first quadrant to the second, as routeJumps.
int readMapRouteJumps(CCGGameDb& db, int quadrant1, int quadrant2);
KVEMapResourceQuadrantModel* readMapResourceQuadrant(CCGGameDb& db, int quadrantId);
KVEMapResourceQuadrantModel* readMapResourceQuadrantByResource(CCGGameDb& db, int resourceId);
// -1 when no zone carries the story id.
int lookupMapZoneByStoryId(CCGGameDb& db, int zoneStoryId);
// 0 when no planet carries the story id.
int lookupMapPlanetByStoryId(CCGGameDb& db, int planetStoryId);
KVERegionMapDataModel* readRegionMapData(CCGGameDb& db, int regionId);
// Every good, with zoneTypeEcon its economy value in zones of the type
// (0.0 for wilderness and unknown types).
sg::SGArray* readResourcesByResources(CCGGameDb& db, int zoneType);
KVEResourcesByResourceModel* readResourcesByResource(CCGGameDb& db, int resourceId);

}  // namespace gamedb
