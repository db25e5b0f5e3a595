#pragma once

#include "models/story/KVEGameMissionStepModelBase.h"

// A mission step with its mission's deadline and type and its zone's place,
// as the joined step reads give them (the read by _id leaves them at 0/"").
class KVEGameMissionStepModel : public KVEGameMissionStepModelBase {
public:
    SG_CREATE_FUNC(KVEGameMissionStepModel)

    bool init() override;

    KVE_MODEL_INT(EndTurn, m_endTurn)
    KVE_MODEL_INT(MissionType, m_missionType)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_INT(WorldId, m_worldId)
    KVE_MODEL_TEXT(PlanetName, m_planetName)
    KVE_MODEL_INT(QuadId, m_quadId)
    KVE_MODEL_TEXT(QuadName, m_quadName)
};
