#pragma once

#include "models/world/KVERumorPlanetModelBase.h"

// The columns that joined readers add, in member order.
#define KVE_RUMOR_PLANET_JOINED(INT, TEXT) \
    TEXT(Name, m_name) \
    INT(RegionId, m_regionId) \
    INT(WorldId, m_worldId)

// A system rumour with the system's name, region and world where the reader
// joins them (0 or "" where it does not).
class KVERumorPlanetModel : public KVERumorPlanetModelBase {
public:
    SG_CREATE_FUNC(KVERumorPlanetModel)

    bool init() override;

    KVE_RUMOR_PLANET_JOINED(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
