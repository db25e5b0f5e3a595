#pragma once

#include "models/world/KVEMapQuadrantModelBase.h"

// A quadrant of the galaxy, with what the galactic map adds to it: its place
// on that map, its rumour and its rare trade good.
class KVEMapQuadrantModel : public KVEMapQuadrantModelBase {
public:
    SG_CREATE_FUNC(KVEMapQuadrantModel)

    // tileX and tileY start at -1 (not placed on the galactic map).
    bool init() override;

    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
    KVE_MODEL_INT(RumorType, m_rumorType)
    KVE_MODEL_TEXT(RumorName, m_rumorName)
    KVE_MODEL_INT(ResourceId, m_resourceId)
    KVE_MODEL_TEXT(ResourceLabel, m_resourceLabel)
};
