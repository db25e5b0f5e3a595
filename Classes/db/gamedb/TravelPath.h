#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGamePathStepModel;

// The ship's planned course: quadrant steps in travel order, then at most
// one world step. The order of the course is the order of _id, which grows
// with every insert, so every reader orders by it rather than trusting the
// scan.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The course in travel order (ascending _id): quadrant steps, then at most
// one world step. No course gives an empty list, or _id -1 with both
// place columns 0.
sg::SGArray* readGamePathSteps(CCGGameDb& db);
// The next step: the lowest _id.
KVEGamePathStepModel* readGamePathStep(CCGGameDb& db);
// The destination: the highest _id.
KVEGamePathStepModel* readGamePathDest(CCGGameDb& db);
// Writes quadrantId and worldId; returns the new _id.
int insertGamePathStep(CCGGameDb& db, KVEGamePathStepModel* step);
int purgeGamePathSteps(CCGGameDb& db);
int deleteGamePathStep(CCGGameDb& db, int stepId);

}  // namespace gamedb
