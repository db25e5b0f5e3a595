#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one MapFaction row: a faction of a galaxy map.
class KVEMapFactionModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMapFactionModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(FactionName, m_factionName)
    KVE_MODEL_INT(FactionType, m_factionType)
};
