/*
 * Resets a quadrant, base columns first; -1 keeps an unplaced quadrant distinct from tile 0.
 */
#include "models/world/KVEMapQuadrantModel.h"

bool KVEMapQuadrantModel::init()
{
    if (!KVEMapQuadrantModelBase::init()) {
        return false;
    }
    m_tileX = -1;
    m_tileY = -1;
    m_rumorType = 0;
    m_rumorName = "";
    m_resourceId = 0;
    m_resourceLabel = "";
    return true;
}
