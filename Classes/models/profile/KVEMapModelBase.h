#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The Map columns in table order: INT(Name, member, "column"),
// TEXT(Name, member, "column") or REAL(Name, member, "column").
#define KVE_MAP_COLUMNS(INT, TEXT, REAL) \
    INT(Id, m_id, "_id") \
    TEXT(Name, m_name, "name") \
    TEXT(Desc, m_desc, "desc") \
    TEXT(MapSeed, m_mapSeed, "mapSeed")

// The columns of one Map row of the profile: a galaxy a career can start on,
// generated from its seed text.
class KVEMapModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMapModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MAP_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
};
