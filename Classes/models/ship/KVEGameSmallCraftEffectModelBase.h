#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The GameSmallCraftEffect columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_GAME_SMALL_CRAFT_EFFECT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameSmallCraftId, m_gameSmallCraftId, "gameSmallCraftId") \
    INT(EffectType, m_effectType, "effectType") \
    INT(ActiveTurns, m_activeTurns, "activeTurns") \
    INT(Ext1, m_ext1, "ext1") \
    INT(Ext2, m_ext2, "ext2") \
    INT(Ext3, m_ext3, "ext3")

// The columns of one GameSmallCraftEffect row of the save: a ship effect
// lying on a small craft for a number of turns.
class KVEGameSmallCraftEffectModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameSmallCraftEffectModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_GAME_SMALL_CRAFT_EFFECT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
