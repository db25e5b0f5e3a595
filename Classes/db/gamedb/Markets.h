#pragma once

class CCGGameDb;
class KVEGameZoneEconModel;

// The market of a landing zone's exchange: one GameZoneEcon row of values per
// zone, built on the first visit, written back after every trade and thrown
// away when the zone's situation changes or the row grows old.
// Each operation runs on the open save database it is given.
namespace gamedb {

// A zone's market row; every value is a real, and a rare good the row
// predates (NULL) reads 0.
KVEGameZoneEconModel* readGameZoneEcon(CCGGameDb& db, int mapZoneId);
int insertGameZoneEcon(CCGGameDb& db, KVEGameZoneEconModel* econ);
// Writes the 62 values into every row of the model's zone; created_turn
// stays, so trade never renews a market.
int updateGameZoneEcon(CCGGameDb& db, KVEGameZoneEconModel* econ);
// Deletes the markets made before the turn.
int purgeGameZoneEcon(CCGGameDb& db, int turnLimit);
int deleteGameZoneEcon(CCGGameDb& db, int id);
int deleteGameZoneEconByMapZone(CCGGameDb& db, int mapZoneId);

}  // namespace gamedb
