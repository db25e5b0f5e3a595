#include "models/static/KVEBackerModelBase.h"

bool KVEBackerModelBase::init()
{
    m_id = 0;
    m_displayName = "";
    m_accountcode = "";
    m_featurecode = 0;
    return true;
}
