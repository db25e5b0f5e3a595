#include "models/profile/KVECoreDataModelBase.h"

bool KVECoreDataModelBase::init()
{
    m_id = 0;
    m_level = 0;
    m_factionId = 0;
    m_shipId = 0;
    m_turn = 0;
    m_status = 0;
    m_shipName = "";
    return true;
}
