#include "models/ship/KVEShipDeckCompartmentModelBase.h"

bool KVEShipDeckCompartmentModelBase::init()
{
    m_id = 0;
    m_gameShipId = 0;
    m_tmxObjectId = 0;
    m_shipComponentId = 0;
    m_componentDamage = 0;
    m_typeLocked = 0;
    return true;
}
