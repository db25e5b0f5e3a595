#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameBlockPlanet row of the save: blockId is due at planet mapPlanetId
// (-1: any planet) from turn on (-1: at any turn).
#define KVE_GAME_BLOCK_PLANET_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(MapPlanetId, m_mapPlanetId, "mapPlanetId") \
    INT(BlockId, m_blockId, "blockId") \
    INT(Turn, m_turn, "turn")

class KVEGameBlockPlanetModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameBlockPlanetModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_BLOCK_PLANET_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
