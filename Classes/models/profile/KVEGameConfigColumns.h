#pragma once

#include "models/KVEModelColumns.h"

// The columns of a GameConfig row after its _id, in table order, for the
// models that carry them: KVE_GAME_CONFIG_COLUMNS(INT, REAL) expands
// INT(Name, member) or REAL(Name, member) once per column.
#define KVE_GAME_CONFIG_COLUMNS(INT, REAL) \
    INT(BaseDeathChance, m_baseDeathChance) \
    INT(DefeatMode, m_defeatMode) \
    REAL(HostileIndex, m_hostileIndex) \
    REAL(CombatScale, m_combatScale) \
    REAL(CrewCombatScale, m_crewCombatScale) \
    INT(EventCode, m_eventCode) \
    INT(Ext1, m_ext1) \
    INT(Ext2, m_ext2) \
    INT(Ext3, m_ext3)
