#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The Option columns in table order: INT(Name, member, "column"),
// TEXT(Name, member, "column") or REAL(Name, member, "column").
#define KVE_OPTION_COLUMNS(INT, TEXT, REAL) \
    INT(Id, m_id, "_id") \
    INT(OptionKey, m_optionKey, "optionKey") \
    INT(OptionValue, m_optionValue, "optionValue") \
    INT(OptionGroup, m_optionGroup, "optionGroup")

// The columns of one Option row of the profile: a setting or a key binding
// (group 0 settings, 1 region-map keys, 2 combat keys).
class KVEOptionModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEOptionModelBase)

    // _id starts at -1, so an option made in code and not yet stored shows it.
    virtual bool init();

    KVE_OPTION_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
};
