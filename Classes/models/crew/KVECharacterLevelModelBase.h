#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One CharacterLevel row of the static data: the experience at which a level
// of one level type is reached and the points it grants. The level type is
// the crewTypeId of the crew members it applies to.
class KVECharacterLevelModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECharacterLevelModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Xp, m_xp)
    KVE_MODEL_INT(Level, m_level)
    KVE_MODEL_INT(Skill, m_skill)
    KVE_MODEL_INT(Job, m_job)
    KVE_MODEL_INT(Talent, m_talent)
    KVE_MODEL_INT(LevelType, m_levelType)
};
