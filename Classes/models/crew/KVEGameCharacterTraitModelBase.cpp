/*
 * Resets a GameCharacterTrait row from the same list that declares its members.
 */
#include "models/crew/KVEGameCharacterTraitModelBase.h"

bool KVEGameCharacterTraitModelBase::init()
{
    KVE_GAME_CHARACTER_TRAIT_COLUMNS(KVE_MODEL_RESET)
    return true;
}
