#pragma once

#include <string>

class CCGGameDb;

// The save's note of the galaxy map it plays on.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The galaxy map the save plays on; 0 when MapData has no row or no id.
int readMapId(CCGGameDb& db);
// Writes the map id and seed into every MapData row (a save has one).
int updateMapId(CCGGameDb& db, int mapId, std::string mapSeed);

}  // namespace gamedb
