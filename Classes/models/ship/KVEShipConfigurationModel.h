#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The settings the enemy ship generator keeps for itself while it builds a
// ship; never stored. The generator gives the settings and factors their
// meaning.
class KVEShipConfigurationModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipConfigurationModel)

    // Starts _id at -1 (nothing generated yet) and the rest at 0 or 0.0.
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Setting1, m_setting1)
    KVE_MODEL_INT(Setting2, m_setting2)
    KVE_MODEL_INT(Setting3, m_setting3)
    KVE_MODEL_INT(Setting4, m_setting4)
    KVE_MODEL_INT(Setting5, m_setting5)
    KVE_MODEL_REAL(Factor1, m_factor1)
    KVE_MODEL_REAL(Factor2, m_factor2)
    KVE_MODEL_REAL(Factor3, m_factor3)
};
