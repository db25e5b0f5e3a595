/*
 * Zeroes a route row: both quadrants, their factions, the jumps and their cost.
 */
#include "models/world/KVEMapRouteDistanceModelBase.h"

bool KVEMapRouteDistanceModelBase::init()
{
    m_id = 0;
    m_quadrant1_id = 0;
    m_quadrant2_id = 0;
    m_faction1_id = 0;
    m_faction2_id = 0;
    m_jumpCount = 0;
    m_jumpCost = 0;
    return true;
}
