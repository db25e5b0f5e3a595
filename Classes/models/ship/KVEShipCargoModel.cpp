/*
 * Resets a cargo row, base columns first, and builds its batch key.
 */
#include "models/ship/KVEShipCargoModel.h"

bool KVEShipCargoModel::init()
{
    if (!KVEShipCargoModelBase::init()) {
        return false;
    }
    m_legal = 0;
    m_permit = 0;
    m_screenValue1 = 0;
    m_screenValue2 = 0;
    m_screenValue3 = 0;
    m_screenValue4 = 0;
    m_unitValue = 0;
    m_demandZoneType1 = 0;
    m_demandZoneType2 = 0;
    return true;
}

int KVEShipCargoModel::batchKey(int cargoTypeId, int cargoFactionId)
{
    // Resource 12 from faction 7 gives 12007; faction 1000 would collide with resource 13, faction
    // 0.
    return cargoTypeId * kFactionKeySpan + cargoFactionId;
}
