#pragma once

#include "models/crew/KVEGameCombatCharacterModelBase.h"

// One GameCombatCharacter row; adds nothing to the row.
class KVEGameCombatCharacterModel : public KVEGameCombatCharacterModelBase {
public:
    SG_CREATE_FUNC(KVEGameCombatCharacterModel)
};
