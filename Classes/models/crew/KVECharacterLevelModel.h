#pragma once

#include "models/crew/KVECharacterLevelModelBase.h"

// One CharacterLevel row; adds nothing to the row.
class KVECharacterLevelModel : public KVECharacterLevelModelBase {
public:
    SG_CREATE_FUNC(KVECharacterLevelModel)
};
