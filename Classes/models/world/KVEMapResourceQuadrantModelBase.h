#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one MapResourceQuadrant row: the rare trade good of a quadrant.
class KVEMapResourceQuadrantModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMapResourceQuadrantModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(QuadrantId, m_quadrantId)
    KVE_MODEL_INT(ResourceId, m_resourceId)
};
