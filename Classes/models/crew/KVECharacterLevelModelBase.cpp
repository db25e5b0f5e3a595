#include "models/crew/KVECharacterLevelModelBase.h"

bool KVECharacterLevelModelBase::init()
{
    m_id = 0;
    m_xp = 0;
    m_level = 0;
    m_skill = 0;
    m_job = 0;
    m_talent = 0;
    m_levelType = 0;
    return true;
}
