#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one MapQuadrant row: a quadrant of a galaxy map.
class KVEMapQuadrantModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMapQuadrantModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_INT(RegionId, m_regionId)
    KVE_MODEL_INT(Active, m_active)
    KVE_MODEL_INT(FactionId, m_factionId)
};
