#pragma once

#include <map>

class CCGGameDb;
class KVEGameScoreModel;

// The career counters, one per score type.
// Each operation runs on the open save database it is given.
namespace gamedb {

// scoreType to scoreValue, NULL read as 0; of two rows of one type the
// first is kept.
std::map<int, int> readGameScoresMap(CCGGameDb& db);
// The career as the score list and the memorial tell it: the save's
// counters, with the contacts met counted from the contacts the captain
// knows, the rows the Known Contacts list shows (countContactsMet).
std::map<int, int> readCareerScores(CCGGameDb& db);
// The first row of the type; one with _id -1, the type and value 0 when
// the type has never been counted.
KVEGameScoreModel* readGameScore(CCGGameDb& db, int scoreType);
// A stored model (_id above 0) writes its value to the rows of its type:
// the rows changed. Any other model is stored as the type's row, an
// existing one or a new one, whose _id the model is given and returned:
// a type keeps one row however often one model is saved.
int saveGameScore(CCGGameDb& db, KVEGameScoreModel* score);

}  // namespace gamedb
