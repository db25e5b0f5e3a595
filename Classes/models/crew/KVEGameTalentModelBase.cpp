/*
 * Resets a GameTalent row from the list that declares its members.
 */
#include "models/crew/KVEGameTalentModelBase.h"

bool KVEGameTalentModelBase::init()
{
    KVE_GAME_TALENT_COLUMNS(KVE_MODEL_RESET)
    return true;
}
