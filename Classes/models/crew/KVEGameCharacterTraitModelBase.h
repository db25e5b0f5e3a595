#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in table order: KVE_GAME_CHARACTER_TRAIT_COLUMNS(INT) expands
// INT(Name, member) once per column.
#define KVE_GAME_CHARACTER_TRAIT_COLUMNS(INT) \
    INT(Id, m_id) \
    INT(GameCharacterId, m_gameCharacterId) \
    INT(TraitId, m_traitId) \
    INT(CharacterKnows, m_characterKnows) \
    INT(OptionId, m_optionId)

// One GameCharacterTrait row of the save: a trait of one crew member, hidden
// (characterKnows 0) until the captain learns of it.
class KVEGameCharacterTraitModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameCharacterTraitModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GAME_CHARACTER_TRAIT_COLUMNS(KVE_MODEL_INT)
};
