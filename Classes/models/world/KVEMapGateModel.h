#pragma once

#include "models/world/KVEMapGateModelBase.h"

// A hyperwarp gate, with its tile in the region map once the map is built.
class KVEMapGateModel : public KVEMapGateModelBase {
public:
    SG_CREATE_FUNC(KVEMapGateModel)

    bool init() override;

    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
};
