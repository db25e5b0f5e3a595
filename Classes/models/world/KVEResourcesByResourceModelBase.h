#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one ResourcesByResource row: which zone economies supply a
// trade resource, and under which trade law and permit it may be traded.
class KVEResourcesByResourceModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEResourcesByResourceModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(PopEcon, m_popEcon)
    KVE_MODEL_INT(FarmEcon, m_farmEcon)
    KVE_MODEL_INT(MineEcon, m_mineEcon)
    KVE_MODEL_INT(RefineEcon, m_refineEcon)
    KVE_MODEL_INT(IndustEcon, m_industEcon)
    KVE_MODEL_INT(OrbitalEcon, m_orbitalEcon)
    KVE_MODEL_INT(LuxEcon, m_luxEcon)
    KVE_MODEL_INT(SmuggEcon, m_SmuggEcon)
    KVE_MODEL_INT(Legal, m_legal)
    KVE_MODEL_INT(Permit, m_permit)
};
