#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one GameConfig row of the save: the rules a game was started
// with. It belongs to the GameData row of the same _id.
class KVEGameConfigModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameConfigModelBase)

    // Starts every column at 0 or 0.0.
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(BaseDeathChance, m_baseDeathChance)
    KVE_MODEL_INT(DefeatMode, m_defeatMode)
    KVE_MODEL_REAL(HostileIndex, m_hostileIndex)
    KVE_MODEL_REAL(CombatScale, m_combatScale)
    KVE_MODEL_REAL(CrewCombatScale, m_crewCombatScale)
    KVE_MODEL_INT(EventCode, m_eventCode)
    KVE_MODEL_INT(Ext1, m_ext1)
    KVE_MODEL_INT(Ext2, m_ext2)
    KVE_MODEL_INT(Ext3, m_ext3)
};
