#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/profile/KVEGameConfigColumns.h"
#include "models/KVEModelColumns.h"

// The columns of one GameConfig row of the save: the rules a game was started
// with. It belongs to the GameData row of the same _id.
class KVEGameConfigModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameConfigModelBase)

    // Starts every column at 0 or 0.0.
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_GAME_CONFIG_COLUMNS(KVE_MODEL_INT, KVE_MODEL_REAL)
};
