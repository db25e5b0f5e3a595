/*
 * Resets a crew battle row by hand; block ids at 0 name no particular block until the row is
 * filled.
 */
#include "models/story/KVEBlockCrewCombatModelBase.h"

bool KVEBlockCrewCombatModelBase::init()
{
    m_id = 0;
    m_crewTypeId = 0;
    m_factionId = 0;
    m_challengeLevelBonus = 0;
    m_storyId = 0;
    m_preBlockId = 0;
    m_winBlockId = 0;
    m_lossBlockId = 0;
    return true;
}
