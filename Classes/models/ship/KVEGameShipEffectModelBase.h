#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The GameShipEffect columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_GAME_SHIP_EFFECT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameShipId, m_gameShipId, "gameShipId") \
    INT(EffectType, m_effectType, "effectType") \
    INT(ActiveTurns, m_activeTurns, "activeTurns") \
    INT(Ext1, m_ext1, "ext1") \
    INT(Ext2, m_ext2, "ext2") \
    INT(Ext3, m_ext3, "ext3")

// The columns of one GameShipEffect row of the save: a ship effect lying on
// a ship for a number of turns.
class KVEGameShipEffectModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameShipEffectModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_GAME_SHIP_EFFECT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
