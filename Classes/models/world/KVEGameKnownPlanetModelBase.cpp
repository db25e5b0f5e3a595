/*
 * Zeroes a known-planet row member by member; a new column needs its own line here.
 */
#include "models/world/KVEGameKnownPlanetModelBase.h"

bool KVEGameKnownPlanetModelBase::init()
{
    m_id = 0;
    m_planetId = 0;
    m_turnCreated = 0;
    return true;
}
