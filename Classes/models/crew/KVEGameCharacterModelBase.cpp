/*
 * Resets a GameCharacter row from the column list that also declares its members.
 */
#include "models/crew/KVEGameCharacterModelBase.h"

bool KVEGameCharacterModelBase::init()
{
    KVE_GAME_CHARACTER_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
