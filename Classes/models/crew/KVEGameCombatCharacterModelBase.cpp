/*
 * Resets a GameCombatCharacter row; the list's column names are not needed here.
 */
#include "models/crew/KVEGameCombatCharacterModelBase.h"

bool KVEGameCombatCharacterModelBase::init()
{
    KVE_GAME_COMBAT_CHARACTER_COLUMNS(KVE_MODEL_RESET)
    return true;
}
