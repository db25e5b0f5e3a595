#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one Map row of the profile: a galaxy a career can start on,
// generated from its seed text.
class KVEMapModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMapModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_TEXT(Desc, m_desc)
    KVE_MODEL_TEXT(MapSeed, m_mapSeed)
};
