/*
 * Resets a ship battle row by hand, including the draw block and the names that the crew battle
 * row lacks.
 */
#include "models/story/KVEBlockShipCombatModelBase.h"

bool KVEBlockShipCombatModelBase::init()
{
    m_id = 0;
    m_shipAiType = 0;
    m_factionId = 0;
    m_challengeLevelBonus = 0;
    m_preBlockId = 0;
    m_winBlockId = 0;
    m_lossBlockId = 0;
    m_drawBlockId = 0;
    m_storyId = 0;
    m_immediateCombat = 0;
    m_captainGender = 0;
    m_shipName = "";
    m_captainName = "";
    return true;
}
