#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one MapRouteDistance row: the gate jumps from one quadrant to another.
class KVEMapRouteDistanceModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMapRouteDistanceModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Quadrant1_id, m_quadrant1_id)
    KVE_MODEL_INT(Quadrant2_id, m_quadrant2_id)
    KVE_MODEL_INT(Faction1_id, m_faction1_id)
    KVE_MODEL_INT(Faction2_id, m_faction2_id)
    KVE_MODEL_INT(JumpCount, m_jumpCount)
    KVE_MODEL_INT(JumpCost, m_jumpCost)
};
