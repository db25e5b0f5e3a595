/*
 * Resets a world's map place and turns its tile into a point.
 */
#include "models/world/KVERegionMapWorldModel.h"

bool KVERegionMapWorldModel::init()
{
    if (!KVERegionMapWorldModelBase::init()) {
        return false;
    }
    // The base resets its own m_regionId, but the overridden accessors use this field.
    m_worldRegionId = 0;
    m_factionId = 0;
    return true;
}

sg::SGPoint KVERegionMapWorldModel::getTilePoint() const
{
    return sg::SGPoint(static_cast<float>(getTileX()), static_cast<float>(getTileY()));
}
