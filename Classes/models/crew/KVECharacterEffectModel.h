#pragma once

#include "models/crew/KVECharacterEffectModelBase.h"

// One CharacterEffect row; adds nothing to the row.
class KVECharacterEffectModel : public KVECharacterEffectModelBase {
public:
    SG_CREATE_FUNC(KVECharacterEffectModel)
};
