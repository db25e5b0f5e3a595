#pragma once

#include "models/story/KVEGameMissionModelBase.h"

// A mission, with the place names of its starting zone that the joined
// readers add.
class KVEGameMissionModel : public KVEGameMissionModelBase {
public:
    SG_CREATE_FUNC(KVEGameMissionModel)

    bool init() override;

    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_INT(WorldId, m_worldId)
    KVE_MODEL_TEXT(PlanetName, m_planetName)
    KVE_MODEL_INT(QuadId, m_quadId)
    KVE_MODEL_TEXT(QuadName, m_quadName)
};
