/*
 * Zeroes a zone's service state member by member; new columns need a line here.
 */
#include "models/world/KVEGameZoneStateModelBase.h"

bool KVEGameZoneStateModelBase::init()
{
    m_id = 0;
    m_mapZoneId = 0;
    m_createdTurn = 0;
    m_zoneSpice = 0;
    m_zoneRecruits = 0;
    m_zoneDoctor = 0;
    m_explorerRuns = 0;
    return true;
}
