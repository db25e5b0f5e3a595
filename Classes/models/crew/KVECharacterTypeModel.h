#pragma once

#include "models/crew/KVECharacterTypeModelBase.h"

// One CharacterType row; adds nothing to the row.
class KVECharacterTypeModel : public KVECharacterTypeModelBase {
public:
    SG_CREATE_FUNC(KVECharacterTypeModel)
};
