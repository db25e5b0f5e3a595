#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;

// Whole sets of zones of the attached galaxy map: a planet's, a quadrant's,
// those still free of contacts; the factions of a region and zone counts.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Every zone of the planet, with its quadrant.
sg::SGArray* readMapZonesByPlanet(CCGGameDb& db, int planetId);
// Every zone of the quadrant's region, with the quadrant.
sg::SGArray* readMapZonesOfQuadrant(CCGGameDb& db, int quadrantId);
// One SGInteger per faction holding a zone in the region, ascending; a
// NULL faction gives 0.
sg::SGArray* readMapFactionsByRegion(CCGGameDb& db, int regionId);
// The zones no contact names; their quadrant is not read.
sg::SGArray* readMapZonesForStartingContacts(CCGGameDb& db);
// The zones no contact names in quadrants that are home to a rare good,
// once per such good.
sg::SGArray* readMapZonesWithResourcesForStartingContacts(CCGGameDb& db);
int countMapZone(CCGGameDb& db);
int countMapZoneByRegionAndFaction(CCGGameDb& db, int regionId, int factionId);
// Counts the planet's orbital stations (type 10), whatever the type given.
int countMapZoneByPlanetAndType(CCGGameDb& db, int planetId, int zoneType);

}  // namespace gamedb
