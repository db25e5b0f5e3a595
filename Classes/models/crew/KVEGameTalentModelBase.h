#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_GAME_TALENT_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_GAME_TALENT_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(GameCharacterId, m_gameCharacterId) \
    INT(TalentType, m_talentType) \
    INT(TalentLevel, m_talentLevel) \
    INT(TalentUsedTurn, m_talentUsedTurn) \
    INT(Ext1, m_ext1) \
    INT(Ext2, m_ext2) \
    INT(Ext3, m_ext3)

// One GameTalent row of the save: a talent a crew member has learned and
// the turn it was last used. ext1 to ext3 are written as the caller sets them.
class KVEGameTalentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameTalentModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_TALENT_COLUMNS(KVE_MODEL_INT)
};
