/*
 * Puts a quadrant row's columns at 0 or empty; cannot fail.
 */
#include "models/world/KVEMapQuadrantModelBase.h"

bool KVEMapQuadrantModelBase::init()
{
    m_id = 0;
    m_name = "";
    m_regionId = 0;
    m_active = 0;
    m_factionId = 0;
    return true;
}
