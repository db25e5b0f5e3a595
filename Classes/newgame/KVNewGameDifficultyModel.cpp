/*
 * Gives a difficulty model its starting state, zero in the fields set here, and always reports
 * success.
 */
#include "newgame/KVNewGameDifficultyModel.h"

bool KVNewGameDifficultyModel::init()
{
    m_difficult = 0;
    m_goldScale = 0.0;
    m_xpScale = 0.0;
    m_lvlScale = 0.0;
    m_hostileIndex = 0.0;
    m_combatScale = 0.0;
    m_crewCombatScale = 0.0;
    m_baseDeathChance = 0;
    m_defeatMode = 0;
    return true;
}
