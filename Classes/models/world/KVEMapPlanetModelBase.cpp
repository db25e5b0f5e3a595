/*
 * Gives a planet row known values, so a column no reader sets reads 0 or empty.
 */
#include "models/world/KVEMapPlanetModelBase.h"

bool KVEMapPlanetModelBase::init()
{
    m_id = 0;
    m_regionId = 0;
    m_worldId = 0;
    m_name = "";
    m_type = 0;
    m_size = 0;
    m_atmosphere = 0;
    m_danger = 0;
    m_factionId = 0;
    m_planetStoryId = 0;
    return true;
}
