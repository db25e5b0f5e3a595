#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Backer row of the static data: a supporter the credits name.
class KVEBackerModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEBackerModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(DisplayName, m_displayName)
    KVE_MODEL_TEXT(Accountcode, m_accountcode)
    KVE_MODEL_INT(Featurecode, m_featurecode)
};
