#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"
#include "models/ship/KVESmallCraftColumns.h"

// The columns of one SmallCraft row of the static data: a type of small
// craft with its statistics, purchase requirements and art.
class KVESmallCraftModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVESmallCraftModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id, "_id")
    KVE_SMALL_CRAFT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
