/*
 * Resets the row's own columns through the base, then the joined Trait columns.
 */
#include "models/crew/KVEGameCharacterTraitModel.h"

bool KVEGameCharacterTraitModel::init()
{
    if (!KVEGameCharacterTraitModelBase::init()) {
        return false;
    }
    KVE_GAME_CHARACTER_TRAIT_JOINED(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
