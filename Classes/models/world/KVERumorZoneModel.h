#pragma once

#include "models/world/KVERumorZoneModelBase.h"

// The columns that joined readers add, in member order.
#define KVE_RUMOR_ZONE_JOINED(INT, TEXT) \
    TEXT(Name, m_name) \
    INT(RegionId, m_regionId) \
    INT(WorldId, m_worldId) \
    INT(FactionId, m_factionId)

// A zone rumour with the zone's name and its planet's region, world and the
// zone's faction where the reader joins them (0 or "" where it does not).
class KVERumorZoneModel : public KVERumorZoneModelBase {
public:
    SG_CREATE_FUNC(KVERumorZoneModel)

    bool init() override;

    KVE_RUMOR_ZONE_JOINED(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
