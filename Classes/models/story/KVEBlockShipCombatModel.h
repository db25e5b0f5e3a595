#pragma once

#include "models/story/KVEBlockShipCombatModelBase.h"

// A ship battle that a story block starts; adds nothing to the row.
class KVEBlockShipCombatModel : public KVEBlockShipCombatModelBase {
public:
    SG_CREATE_FUNC(KVEBlockShipCombatModel)
};
