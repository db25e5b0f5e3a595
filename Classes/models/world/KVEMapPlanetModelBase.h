#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one MapPlanet row: a star system's world.
class KVEMapPlanetModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMapPlanetModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(RegionId, m_regionId)
    KVE_MODEL_INT(WorldId, m_worldId)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_INT(Type, m_type)
    KVE_MODEL_INT(Size, m_size)
    KVE_MODEL_INT(Atmosphere, m_atmosphere)
    KVE_MODEL_INT(Danger, m_danger)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(PlanetStoryId, m_planetStoryId)
};
