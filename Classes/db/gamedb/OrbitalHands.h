#pragma once

class CCGGameDb;
class KVEGameOrbitalPendingModel;

// The five-card hand dealt for an orbital operation at a planet, kept until
// it is played or expires.
// Each operation runs on the open save database it is given.
namespace gamedb {

// A hand is keyed by planet and operation type. _id -1 (the rest 0) when
// none is stored.
KVEGameOrbitalPendingModel* readGameOrbitalPending(CCGGameDb& db, int planetId, int pendingType);
// The new _id; the model is left as it was.
int insertGameOrbitalPending(CCGGameDb& db, KVEGameOrbitalPendingModel* hand);
int deleteGameOrbitalPending(CCGGameDb& db, int pendingId);
int deleteGameOrbitalPending(CCGGameDb& db, int planetId, int pendingType);

}  // namespace gamedb
