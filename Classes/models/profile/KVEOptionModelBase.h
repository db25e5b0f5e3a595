#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one Option row of the profile: a setting or a key binding
// (group 0 settings, 1 region-map keys, 2 combat keys).
class KVEOptionModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEOptionModelBase)

    // _id starts at -1, so an option made in code and not yet stored shows it.
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(OptionKey, m_optionKey)
    KVE_MODEL_INT(OptionValue, m_optionValue)
    KVE_MODEL_INT(OptionGroup, m_optionGroup)
};
