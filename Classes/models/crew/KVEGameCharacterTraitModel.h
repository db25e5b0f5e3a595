#pragma once

#include "models/crew/KVEGameCharacterTraitModelBase.h"

// The Trait columns that the readers of a crew member's traits join in
// (resultType is not carried), in member order.
#define KVE_GAME_CHARACTER_TRAIT_JOINED(INT, TEXT) \
    TEXT(TraitName, m_traitName) \
    TEXT(TraitDesc, m_traitDesc) \
    INT(CharacterEffectId, m_characterEffectId) \
    INT(TraitScore, m_traitScore) \
    INT(ActionType, m_actionType) \
    INT(TraitGroupId, m_traitGroupId) \
    INT(TraitGroupId2, m_traitGroupId2)

// A trait of one crew member: its GameCharacterTrait row joined with the
// Trait row it names. A missing name or description reads "ERROR".
class KVEGameCharacterTraitModel : public KVEGameCharacterTraitModelBase {
public:
    SG_CREATE_FUNC(KVEGameCharacterTraitModel)

    bool init() override;

    KVE_GAME_CHARACTER_TRAIT_JOINED(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
