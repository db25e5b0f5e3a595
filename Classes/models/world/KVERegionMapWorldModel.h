#pragma once

#include "base/SGGeometry.h"
#include "models/world/KVERegionMapWorldModelBase.h"

// A world's place in a region's tile map, with the faction of the quadrant
// that shows the region. The region id is held here again, so that the map
// database's reader can give it the quadrant's reading (NULL as 0).
class KVERegionMapWorldModel : public KVERegionMapWorldModelBase {
public:
    SG_CREATE_FUNC(KVERegionMapWorldModel)

    bool init() override;

    int getRegionId() const override { return m_worldRegionId; }
    void setRegionId(int value) override { m_worldRegionId = value; }

    KVE_MODEL_INT(FactionId, m_factionId)

public:
    // (tileX, tileY) as a point.
    virtual sg::SGPoint getTilePoint() const;

protected:
    int m_worldRegionId = 0;
};
