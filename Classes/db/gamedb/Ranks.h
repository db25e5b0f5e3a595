#pragma once

namespace sg {
class SGArray;
class SGDictionary;
}
class CCGGameDb;
class KVECharacterRankModel;

// The captain's standing with each faction of the galaxy: reputation, rank,
// trade permit and edict grades.
// Each operation runs on the open save database it is given.
namespace gamedb {

// One row per faction of the map (not faction 0), joined with the map's
// faction name and type; factions missing from the map or of id 0 and
// below are left out. Highest rep first.
sg::SGArray* readCharacterRanks(CCGGameDb& db);
// The same keyed by factionId; of two rows of one faction the later (lower
// rep) is kept.
sg::SGDictionary* readCharacterRanksDict(CCGGameDb& db);
// Writes rep, rank, permit and edict to every row of the model's faction;
// the rows changed.
int updateCharacterRank(CCGGameDb& db, KVECharacterRankModel* rank);
// The new _id (the model is left as it was); -1 and no row for faction 0.
int insertCharacterRank(CCGGameDb& db, KVECharacterRankModel* rank);

}  // namespace gamedb
