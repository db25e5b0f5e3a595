#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEMapFactionModel;
class KVEMapZoneModel;

// Landing zones of the attached galaxy map with their quadrants, and the
// picks of zones by region, faction, type and jump distance.
// Each operation runs on the open save database it is given.
namespace gamedb {

// A zone with the id and name of its quadrant (quadId, quadName). Picks by
// distance take the zones whose quadrant has a route of at most maxJumps
// jumps to the quadrant given. Zone type 9 is wilderness.
KVEMapZoneModel* readMapZone(CCGGameDb& db, int zoneId);
KVEMapZoneModel* readMapZoneRandom(CCGGameDb& db);
// A zone near the quadrant, not wilderness, of faction 0 to 9.
KVEMapZoneModel* readMapZoneRandomStartingContact(CCGGameDb& db, int quadrantId, int maxJumps);
// As above, of a major faction other than the one given.
KVEMapZoneModel* readMapZoneRandomStartingContactExcludeFaction(CCGGameDb& db, int quadrantId, int maxJumps,
                                                                int excludedFactionId);
// A zone of the region whose type is not the one given.
KVEMapZoneModel* readMapZoneByNotTypeRandomInRegion(CCGGameDb& db, int excludedZoneType, int regionId);
KVEMapZoneModel* readMapZoneByNotTypeRandomInRegion(CCGGameDb& db, int excludedZoneType, int regionId, int factionId);
// Every zone of the faction in the region, not of the type given, that no
// contact lives in; best (population + economy) first.
sg::SGArray* readMapZoneByNotTypeRandomInRegionStartingContact(CCGGameDb& db, int excludedZoneType, int regionId,
                                                               int factionId);
KVEMapZoneModel* readMapZoneByNotTypeRandomInFaction(CCGGameDb& db, int excludedZoneType, int factionId);
// The zone of the faction in the region, not of the type given, with the
// highest population + economy, then starport. Not random.
KVEMapZoneModel* readMapZoneBestByNotTypeRandomInRegion(CCGGameDb& db, int excludedZoneType, int regionId,
                                                        int factionId);
// As above among the zones that are no story zone (zoneStoryId 0).
KVEMapZoneModel* readMapZoneBestByNotTypeRandomInRegionExcludeStoryZones(CCGGameDb& db, int excludedZoneType,
                                                                         int regionId, int factionId);
KVEMapZoneModel* readMapZoneRandomByFaction(CCGGameDb& db, int factionId);
// zoneTypeFilter 0: any type; above 0: that type; below 0: any type but its
// absolute value.
KVEMapZoneModel* readMapZoneRandomByFactionDistance(CCGGameDb& db, int quadrantId, int factionId, int maxJumps,
                                                    int zoneTypeFilter);
// The factions holding zones near the quadrant, one KVEMapFactionModel
// (only _id set) each, in ascending id.
sg::SGArray* readMapFactionsByDistance(CCGGameDb& db, int quadrantId, int maxJumps);

}  // namespace gamedb
