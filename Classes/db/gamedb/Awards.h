#pragma once

namespace sg {
class SGArray;
class SGDictionary;
}
class CCGGameDb;
class KVECharacterAwardModel;

// The awards the captain has earned, each with the turn it was earned.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The new _id; the model is left as it was.
int insertCharacterAward(CCGGameDb& db, KVECharacterAwardModel* award);
// Keyed by award_type_id; of two rows of one type the later is kept.
sg::SGDictionary* readCharacterAwardsDict(CCGGameDb& db);
sg::SGArray* readCharacterAwards(CCGGameDb& db);

}  // namespace gamedb
