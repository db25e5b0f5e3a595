#include "models/profile/KVEUnlock2ModelBase.h"

bool KVEUnlock2ModelBase::init()
{
    m_id = 0;
    m_lockId = 0;
    m_gameId = 0;
    m_date = "";
    m_unlockTypeId = 0;
    return true;
}
