#pragma once

#include "models/story/KVEBlockCrewCombatModelBase.h"

// A crew battle that a story block starts; adds nothing to the row.
class KVEBlockCrewCombatModel : public KVEBlockCrewCombatModelBase {
public:
    SG_CREATE_FUNC(KVEBlockCrewCombatModel)
};
