#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_CHARACTER_EFFECT_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_CHARACTER_EFFECT_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(GameCharacterId, m_gameCharacterId) \
    INT(EffectType, m_effectType) \
    INT(ActiveTurns, m_activeTurns) \
    INT(Ext1, m_ext1) \
    INT(Ext2, m_ext2) \
    INT(Ext3, m_ext3)

// One CharacterEffect row of the save: an effect lying on one crew member
// for activeTurns more turns. ext1 to ext3 are carried, never used.
class KVECharacterEffectModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVECharacterEffectModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_CHARACTER_EFFECT_COLUMNS(KVE_MODEL_INT)
};
