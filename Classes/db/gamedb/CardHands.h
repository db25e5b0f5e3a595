#pragma once

class CCGGameDb;
class KVEGameExplorerPendingModel;
class KVEGameZoneStateModel;

// A landing zone's changing state: the dealt card hands of its expedition and
// black-market screens, and the capacities of its services.
// Each operation runs on the open save database it is given.
namespace gamedb {

// pendingType 1 the surface expedition, 2 the black-market access.
KVEGameExplorerPendingModel* readGameExplorerPending(CCGGameDb& db, int mapZoneId, int pendingType);
int insertGameExplorerPending(CCGGameDb& db, KVEGameExplorerPendingModel* hand);
int deleteGameExplorerPending(CCGGameDb& db, int id);
int deleteGameExplorerPending(CCGGameDb& db, int mapZoneId, int pendingType);
KVEGameZoneStateModel* readGameZoneState(CCGGameDb& db, int mapZoneId);
int insertGameZoneState(CCGGameDb& db, KVEGameZoneStateModel* state);
// Writes the row of the model's zone (not of its _id).
int updateGameZoneState(CCGGameDb& db, KVEGameZoneStateModel* state);

}  // namespace gamedb
