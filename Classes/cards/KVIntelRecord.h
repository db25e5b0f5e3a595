#pragma once

class CCGGameDb;
class KVEGameConflictModel;
class KVEGameRecordModel;
class KVEMapPlanetModel;

// A record of intelligence a card finds on a world, not yet saved: about
// the world's faction, or, where that faction fights a conflict, about one
// of its two sides, drawn by a coin.
struct KVIntelRecord {
    KVEGameRecordModel* record = nullptr;
    KVEGameConflictModel* conflict = nullptr;  // null: about the world's faction
    int side = 0;                              // the faction the record is about
    int other = 0;                             // the other side of the conflict
};

KVIntelRecord drawIntelRecord(CCGGameDb* db, KVEMapPlanetModel* planet, int turn, int recordCount);
