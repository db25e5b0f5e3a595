#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The Backer columns in table order: KVE_BACKER_COLUMNS(INT, TEXT) expands
// INT(Name, member, "column") or TEXT(Name, member, "column") once per column.
#define KVE_BACKER_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    TEXT(DisplayName, m_displayName, "displayName") \
    TEXT(Accountcode, m_accountcode, "accountcode") \
    INT(Featurecode, m_featurecode, "featurecode")

// One Backer row of the static data: a supporter the credits name.
class KVEBackerModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEBackerModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_BACKER_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
