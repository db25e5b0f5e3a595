/*
 * Zeroes a region map's size, so an unread row has no tiles.
 */
#include "models/world/KVERegionMapDataModelBase.h"

bool KVERegionMapDataModelBase::init()
{
    m_id = 0;
    m_height = 0;
    m_width = 0;
    return true;
}
