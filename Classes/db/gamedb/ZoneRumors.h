#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVERumorZoneModel;

// Rumours of landing zones (shortages, embargoes, booms, outbreaks), read
// with their zone and the zone's planet from the galaxy map.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Joined with the zone (name, factionId) and its planet (regionId,
// worldId); a rumour of a zone or planet missing from the map is not read
// but is counted. A rumour has ended once the turn is past turnEnding.
// Reads of one rumour give _id -1 when none matches.
KVERumorZoneModel* readRumorZoneByZone(CCGGameDb& db, int mapZoneId);
KVERumorZoneModel* readRumorZoneRandomExpired(CCGGameDb& db, int turn);
KVERumorZoneModel* readRumorZoneRandom(CCGGameDb& db);
KVERumorZoneModel* readRumorZoneRandomEconomic(CCGGameDb& db);
KVERumorZoneModel* readRumorZoneRandomRecruit(CCGGameDb& db);
// Known or not.
KVERumorZoneModel* readRumorZoneRandomByType(CCGGameDb& db, int rumorType);
sg::SGArray* readRumorZonesKnown(CCGGameDb& db);
int countRumorZonesInZone(CCGGameDb& db, int mapZoneId);
int countRumorZoneAll(CCGGameDb& db);
int countRumorZoneUnknown(CCGGameDb& db);
int countRumorZoneUnknownEconomic(CCGGameDb& db);
int countRumorZoneUnknownRecruit(CCGGameDb& db);
// The new _id; the model is left as it was.
int insertRumorZone(CCGGameDb& db, KVERumorZoneModel* rumor);
// Marks every unknown rumour of the zone known; the rows changed.
int updateRumorZoneToKnown(CCGGameDb& db, int mapZoneId);
int updateRumorZoneTurnEnding(CCGGameDb& db, int rumorId, int turnEnding);
int deleteRumorZone(CCGGameDb& db, int rumorId);

}  // namespace gamedb
