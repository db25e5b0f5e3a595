/*
 * Puts a save's rules row into its blank start state; init() cannot fail.
 */
#include "models/KVEGameConfigModelBase.h"

bool KVEGameConfigModelBase::init()
{
    m_id = 0;
    m_baseDeathChance = 0;
    m_defeatMode = 0;
    m_hostileIndex = 0.0;
    m_combatScale = 0.0;
    m_crewCombatScale = 0.0;
    m_eventCode = 0;
    m_ext1 = 0;
    m_ext2 = 0;
    m_ext3 = 0;
    return true;
}
