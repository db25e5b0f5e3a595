#pragma once

namespace sg {
class SGDictionary;
}
class CCGGameDb;
class KVEMapGateModel;
class KVEMapQuadrantModel;
class KVERegionMapGateModel;

// Quadrants of the attached galaxy map, the gates between them and the
// gates' tiles on the region maps.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Quadrants with active 1 belong to the galaxy; gates with active 1 are open.
KVEMapQuadrantModel* readMapQuadrant(CCGGameDb& db, int quadrantId);
// The quadrant of a region, active or not.
KVEMapQuadrantModel* readMapQuadrantByRegion(CCGGameDb& db, int regionId);
// Every active quadrant keyed by _id.
sg::SGDictionary* readMapQuadrantsActive(CCGGameDb& db);
int countMapQuadrant(CCGGameDb& db);
KVEMapQuadrantModel* readMapQuadrantRandomActive(CCGGameDb& db);
KVEMapQuadrantModel* readMapQuadrantRandomActive(CCGGameDb& db, int factionId);
// An active quadrant of the faction whose region is safe.
KVEMapQuadrantModel* readMapQuadrantStarter(CCGGameDb& db, int factionId);
// Every open gate keyed by _id.
sg::SGDictionary* readMapGatesActive(CCGGameDb& db);
// A gate by id, open or closed.
KVEMapGateModel* readMapGate(CCGGameDb& db, int gateId);
// The open gate at that gate number of the quadrant's region map, whichever
// end of the gate the quadrant is.
KVEMapGateModel* readMapGateForQuadDir(CCGGameDb& db, int quadrantId, int gateNumber);
// The open gate between two quadrants, in either direction.
KVEMapGateModel* readMapGateForQuadPair(CCGGameDb& db, int quadrantA, int quadrantB);
// The tile of a gate number on a region's map.
KVERegionMapGateModel* readRegionMapGate(CCGGameDb& db, int regionId, int gateId);

}  // namespace gamedb
