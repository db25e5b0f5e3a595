#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameConflictModel;

// Conflicts and alliances between factions, each with two sides, their
// scores and the turn from which it counts as ended (-1: none).
// Each operation runs on the open save database it is given.
namespace gamedb {

// turnEnding -1: the conflict has no end turn. Reads of one conflict give
// _id -1 when none matches.
sg::SGArray* readGameConflicts(CCGGameDb& db);
// The conflicts of the type in which the faction stands on either side.
sg::SGArray* readGameConflicts(CCGGameDb& db, int factionId, int conflictType);
// The trade wars (type 2): the type given is not read.
sg::SGArray* readGameConflictsByType(CCGGameDb& db, int conflictType);
sg::SGArray* readGameConflictsByFaction(CCGGameDb& db, int factionId);
KVEGameConflictModel* readGameConflict(CCGGameDb& db, int conflictId);
KVEGameConflictModel* readGameConflictRandom(CCGGameDb& db);
KVEGameConflictModel* readGameConflictRandomByFaction(CCGGameDb& db, int factionId);
// One conflict, at random, whose end turn has come by the turn.
KVEGameConflictModel* readGameConflictEnded(CCGGameDb& db, int turn);
// The oldest conflict between the two, whichever is stored first.
KVEGameConflictModel* readGameConflictBetween(CCGGameDb& db, int factionA, int factionB);
KVEGameConflictModel* readGameConflictBetweenByType(CCGGameDb& db, int factionA, int factionB, int conflictType);
// The new _id; the model is left as it was.
int insertGameConflict(CCGGameDb& db, KVEGameConflictModel* conflict);
// Writes both scores and turnEnding alone.
int updateGameConflict(CCGGameDb& db, KVEGameConflictModel* conflict);
int deleteGameConflict(CCGGameDb& db, int conflictId);
int countGameConflicts(CCGGameDb& db);

}  // namespace gamedb
