#include "models/profile/KVEOptionModelBase.h"

bool KVEOptionModelBase::init()
{
    m_id = -1;
    m_optionKey = 0;
    m_optionValue = 0;
    m_optionGroup = 0;
    return true;
}
