#pragma once

#include "models/profile/KVEGameConfigModelBase.h"

// The rule configuration of a new game, as the new-game start writes it.
// Games read it back joined with their record (KV2GameDataModel).
class KVEGameConfigModel : public KVEGameConfigModelBase {
public:
    SG_CREATE_FUNC(KVEGameConfigModel)
};
