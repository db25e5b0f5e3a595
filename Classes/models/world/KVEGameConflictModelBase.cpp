/*
 * Resets the conflict row from the list that declares it.
 */
#include "models/world/KVEGameConflictModelBase.h"

bool KVEGameConflictModelBase::init()
{
    KVE_GAME_CONFLICT_COLUMNS(KVE_MODEL_RESET)
    return true;
}
