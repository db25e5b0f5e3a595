#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameBlockZone row of the save: blockId is due in zone mapZoneId
// (negative: in any zone) from turn on (-1: at any turn).
#define KVE_GAME_BLOCK_ZONE_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(MapZoneId, m_mapZoneId, "mapZoneId") \
    INT(BlockId, m_blockId, "blockId") \
    INT(Turn, m_turn, "turn")

class KVEGameBlockZoneModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameBlockZoneModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_BLOCK_ZONE_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
