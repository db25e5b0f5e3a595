#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVERumorPlanetModel;

// Rumours of star systems (blockades, storms, pirates and the orbital finds
// that can be salvaged), read with the planet's name and region.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Joined with the planet's name and regionId (the known list adds
// worldId); types 8 to 12 are the orbital finds.
// The row alone, without the planet's columns.
KVERumorPlanetModel* readGameRumorPlanet(CCGGameDb& db, int rumorId);
KVERumorPlanetModel* readRumorPlanetByPlanet(CCGGameDb& db, int mapPlanetId);
KVERumorPlanetModel* readRumorPlanetRandomExpired(CCGGameDb& db, int turn);
KVERumorPlanetModel* readRumorPlanetRandom(CCGGameDb& db);
KVERumorPlanetModel* readRumorPlanetOrbitalRandom(CCGGameDb& db);
sg::SGArray* readRumorPlanetsKnown(CCGGameDb& db);
int countRumorPlanet(CCGGameDb& db, int mapPlanetId);
int countRumorPlanetAll(CCGGameDb& db);
// Known and unknown alike.
int countRumorPlanetOrbital(CCGGameDb& db);
int countRumorPlanetUnknown(CCGGameDb& db);
int countRumorPlanetUnknownOrbital(CCGGameDb& db);
int insertRumorPlanet(CCGGameDb& db, KVERumorPlanetModel* rumor);
int updateRumorPlanetToKnown(CCGGameDb& db, int mapPlanetId);
int updateRumorPlanetTurnEnding(CCGGameDb& db, int rumorId, int turnEnding);
int deleteRumorPlanet(CCGGameDb& db, int rumorId);

}  // namespace gamedb
