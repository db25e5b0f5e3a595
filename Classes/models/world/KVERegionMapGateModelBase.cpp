/*
 * Zeroes a gate's ids and its tile position.
 */
#include "models/world/KVERegionMapGateModelBase.h"

bool KVERegionMapGateModelBase::init()
{
    m_id = 0;
    m_regionId = 0;
    m_gateId = 0;
    m_tileX = 0;
    m_tileY = 0;
    return true;
}
