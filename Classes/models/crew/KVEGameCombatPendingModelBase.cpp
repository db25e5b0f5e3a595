/*
 * Resets a GameCombatPending row, its result-screen progress columns included.
 */
#include "models/crew/KVEGameCombatPendingModelBase.h"

bool KVEGameCombatPendingModelBase::init()
{
    KVE_GAME_COMBAT_PENDING_COLUMNS(KVE_MODEL_RESET)
    return true;
}
