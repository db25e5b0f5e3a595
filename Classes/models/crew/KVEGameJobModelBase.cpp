/*
 * Resets a GameJob row from the list that declares its members.
 */
#include "models/crew/KVEGameJobModelBase.h"

bool KVEGameJobModelBase::init()
{
    KVE_GAME_JOB_COLUMNS(KVE_MODEL_RESET)
    return true;
}
