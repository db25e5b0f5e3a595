#pragma once

#include "models/world/KVEMapFactionModelBase.h"

// A faction of a galaxy map, with what it holds as the map list counts it.
class KVEMapFactionModel : public KVEMapFactionModelBase {
public:
    SG_CREATE_FUNC(KVEMapFactionModel)

    bool init() override;

    KVE_MODEL_INT(QuadrantCount, m_quadrantCount)
    KVE_MODEL_INT(PlanetCount, m_planetCount)
    KVE_MODEL_INT(ZoneCount, m_zoneCount)
};
