#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The CharacterLevel columns in table order: KVE_CHARACTER_LEVEL_COLUMNS(INT) expands
// INT(Name, member, "column") once per column.
#define KVE_CHARACTER_LEVEL_COLUMNS(INT) \
    INT(Id, m_id, "_id") \
    INT(Xp, m_xp, "xp") \
    INT(Level, m_level, "level") \
    INT(Skill, m_skill, "skill") \
    INT(Job, m_job, "job") \
    INT(Talent, m_talent, "talent") \
    INT(LevelType, m_levelType, "levelType")

// One CharacterLevel row of the static data: the experience at which a level
// of one level type is reached and the points it grants. The level type is
// the crewTypeId of the crew members it applies to.
class KVECharacterLevelModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECharacterLevelModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_CHARACTER_LEVEL_COLUMNS(KVE_MODEL_INT)
};
