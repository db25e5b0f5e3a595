#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one MapGate row: a hyperwarp gate between two quadrants.
class KVEMapGateModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMapGateModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_INT(Quadrant1_id, m_quadrant1_id)
    KVE_MODEL_INT(Quadrant2_id, m_quadrant2_id)
    KVE_MODEL_INT(Length, m_length)
    KVE_MODEL_INT(Danger, m_danger)
    KVE_MODEL_INT(Active, m_active)
    KVE_MODEL_INT(Quadrant1_dir, m_quadrant1_dir)
    KVE_MODEL_INT(Quadrant2_dir, m_quadrant2_dir)
};
