#pragma once

#include "base/SGArray.h"
#include "models/KVEModelColumns.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "nodes/SGNode.h"

// A small craft in ship combat as the kit reads it: its row and the ship
// effects acting on it now, both retained while held. The ship-combat scene
// fills and draws it.
class KVCombatCraftSprite : public sg::SGNode {
public:
    // Autoreleased, without a craft and with no effects; null when init fails.
    static KVCombatCraftSprite* create();

    ~KVCombatCraftSprite() override;
    bool init() override;

    KVE_MODEL_RETAINED(KVEGameSmallCraftModel, Craft, m_craft)
    // KVEShipEffectModel rows.
    KVE_MODEL_RETAINED(sg::SGArray, Effects, m_effects)
};
