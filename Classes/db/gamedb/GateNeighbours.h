#pragma once

namespace sg {
class SGArray;
class SGDictionary;
}
class CCGGameDb;
class KVEMapFactionModel;
class KVERegionMapWorldModel;
class KVERegionModel;

// The quadrants one gate away, the worlds' tiles on a region map, the
// factions of the galaxy and the static regions. Static tables are named with
// their "data." prefix, so that no save table of the same name can stand in.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The quadrants one open gate away: through gates ending at the quadrant
// first, then through gates starting there; nothing is removed.
sg::SGArray* readMapQuadrantsConnectedTo(CCGGameDb& db, int quadrantId);
KVERegionMapWorldModel* readRegionMapWorld(CCGGameDb& db, int regionId, int worldId);
sg::SGArray* readMapFactionsAll(CCGGameDb& db);
sg::SGArray* readMapFactions(CCGGameDb& db, int excludedId);
// Random draws among factions 0 to 9, with SQLite's generator.
KVEMapFactionModel* readMapFactionRandomAny(CCGGameDb& db);
KVEMapFactionModel* readMapFactionRandom(CCGGameDb& db, int excludedId);
KVEMapFactionModel* readMapFactionRandom(CCGGameDb& db, int excludedId, int factionType);
KVERegionModel* readRegion(CCGGameDb& db, int regionId);
sg::SGDictionary* readRegionsDict(CCGGameDb& db);

}  // namespace gamedb
