/*
 * Zeroes the row that ties a quadrant to its resource.
 */
#include "models/world/KVEMapResourceQuadrantModelBase.h"

bool KVEMapResourceQuadrantModelBase::init()
{
    m_id = 0;
    m_quadrantId = 0;
    m_resourceId = 0;
    return true;
}
