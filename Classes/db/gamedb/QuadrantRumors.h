#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEMapPlanetModelBase;
class KVERumorQuadrantModel;

// Rumours of whole quadrants (fleets, patrols, storms), named by the
// quadrant's region id and read with the quadrant's name.
// Each operation runs on the open save database it is given.
namespace gamedb {

// A quadrant is named by its region id. Joined with the quadrant's name; a
// rumour of a region missing from the map is not read but is counted.
// turnEnding -1: no end turn, never expired.
KVERumorQuadrantModel* readRumorQuadrant(CCGGameDb& db, int rumorId);
KVERumorQuadrantModel* readRumorQuadrantByRegion(CCGGameDb& db, int regionId);
// The rumour of the quadrant a system lies in, wherever the ship is: the
// system's region id is its quadrant's (the game record's regionId is the
// quadrant's row id, another number). Every figure of a zone or a system that
// a quadrant's rumour moves reads it here.
KVERumorQuadrantModel* readRumorQuadrantOfPlanet(CCGGameDb& db, const KVEMapPlanetModelBase& planet);
KVERumorQuadrantModel* readRumorQuadrantByType(CCGGameDb& db, int rumorType);
KVERumorQuadrantModel* readRumorQuadrantRandom(CCGGameDb& db);
KVERumorQuadrantModel* readRumorQuadrantRandomExpired(CCGGameDb& db, int turn);
sg::SGArray* readRumorQuadrantsKnown(CCGGameDb& db);
int countRumorQuadrant(CCGGameDb& db, int regionId);
int countRumorQuadrantAll(CCGGameDb& db);
int countRumorQuadrantUnknown(CCGGameDb& db);
int insertRumorQuadrant(CCGGameDb& db, KVERumorQuadrantModel* rumor);
int updateRumorQuadrantToKnown(CCGGameDb& db, int regionId);
int deleteRumorQuadrant(CCGGameDb& db, int rumorId);

}  // namespace gamedb
