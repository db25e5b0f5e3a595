#include "models/profile/KVEMapModelBase.h"

bool KVEMapModelBase::init()
{
    m_id = 0;
    m_name = "";
    m_desc = "";
    m_mapSeed = "";
    return true;
}
