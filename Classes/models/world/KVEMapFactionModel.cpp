/*
 * Blanks the faction row through the base init, then zeroes its three holdings counts.
 */
#include "models/world/KVEMapFactionModel.h"

bool KVEMapFactionModel::init()
{
    if (!KVEMapFactionModelBase::init()) {
        return false;
    }
    m_quadrantCount = 0;
    m_planetCount = 0;
    m_zoneCount = 0;
    return true;
}
