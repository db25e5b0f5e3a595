/*
 * Zeroes a world's ids and its tile position.
 */
#include "models/world/KVERegionMapWorldModelBase.h"

bool KVERegionMapWorldModelBase::init()
{
    m_id = 0;
    m_regionId = 0;
    m_worldId = 0;
    m_tileX = 0;
    m_tileY = 0;
    return true;
}
