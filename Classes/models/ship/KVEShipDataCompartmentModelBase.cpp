#include "models/ship/KVEShipDataCompartmentModelBase.h"

bool KVEShipDataCompartmentModelBase::init()
{
    m_id = 0;
    m_shipId = 0;
    m_tmxId = 0;
    m_size = 0;
    m_componentType = 0;
    m_defaultComponent = 0;
    m_typeLocked = 0;
    return true;
}
