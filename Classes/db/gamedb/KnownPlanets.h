#pragma once

#include <set>

class CCGGameDb;
class KVEGameKnownPlanetModel;

// The planets where the captain has made world-fall, with the turn of the
// latest arrival.
// Each operation runs on the open save database it is given.
namespace gamedb {

int insertGameKnownPlanet(CCGGameDb& db, KVEGameKnownPlanetModel* known);
// Rewrites turnCreated of the planet's row.
int updateGameKnownPlanet(CCGGameDb& db, KVEGameKnownPlanetModel* known);
KVEGameKnownPlanetModel* readGameKnownPlanet(CCGGameDb& db, int planetId);
int countGameKnownPlanet(CCGGameDb& db, int planetId);
// Every planet with a landing on record, in one pass over the table.
std::set<int> readKnownPlanetIds(CCGGameDb& db);

// The world whose arrival hazards have struck on the ship's present
// arrival, kept as a GameState row of this type until the ship sets out on
// a new course, so that an orbit opened again there (after a load too)
// strikes nothing twice.
constexpr int kArrivalHazardsState = 2401;
// 0 when none struck since the last course was set.
int readArrivalHazardsWorld(CCGGameDb& db);
void markArrivalHazards(CCGGameDb& db, int worldId);
void clearArrivalHazards(CCGGameDb& db);

}  // namespace gamedb
