#pragma once

namespace sg {
class SGArray;
class SGDictionary;
}
class CCGGameDb;
class KVEMapPlanetModel;
class KVEMapPlanetModelAlt;

// Planets of the attached galaxy map, placed on their region maps through
// the static world slots.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The planet at a world slot of a region; no tile.
KVEMapPlanetModel* readMapPlanet(CCGGameDb& db, int regionId, int worldId);
sg::SGArray* readMapPlanetsByRegion(CCGGameDb& db, int regionId);
// The planets of the region keyed by worldId; the later of two equal slots wins.
sg::SGDictionary* readMapPlanetsDictByRegion(CCGGameDb& db, int regionId);
// With its tile on the region map; a planet without a world row is not
// found, and a NULL name reads as "None".
KVEMapPlanetModel* readMapPlanetById(CCGGameDb& db, int planetId);
KVEMapPlanetModel* readMapPlanetRandom(CCGGameDb& db);
KVEMapPlanetModel* readMapPlanetRandomByRegion(CCGGameDb& db, int regionId);
int countMapPlanet(CCGGameDb& db);
// Star atlas (KVEMapPlanetModelAlt): the planets within five jumps of the
// quadrant with their jump counts, then the planets of the region with
// jump count 0 and the quadrant as theirs. Empty when nothing lies within
// five jumps.
sg::SGArray* readMapPlanetsByRegionAlt(CCGGameDb& db, int quadrantId, int regionId);

}  // namespace gamedb
