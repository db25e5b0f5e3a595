#pragma once

#include "models/KVEModelColumns.h"

// The columns of a GameConfig row after its _id, in table order, for the
// models that carry them: KVE_GAME_CONFIG_COLUMNS(INT, REAL) expands
// INT(Name, member, "column") or REAL(Name, member, "column") once per
// column.
#define KVE_GAME_CONFIG_COLUMNS(INT, REAL) \
    INT(BaseDeathChance, m_baseDeathChance, "baseDeathChance") \
    INT(DefeatMode, m_defeatMode, "defeatMode") \
    REAL(HostileIndex, m_hostileIndex, "hostileIndex") \
    REAL(CombatScale, m_combatScale, "combatScale") \
    REAL(CrewCombatScale, m_crewCombatScale, "crewCombatScale") \
    INT(EventCode, m_eventCode, "eventCode") \
    INT(Ext1, m_ext1, "ext1") \
    INT(Ext2, m_ext2, "ext2") \
    INT(Ext3, m_ext3, "ext3")
