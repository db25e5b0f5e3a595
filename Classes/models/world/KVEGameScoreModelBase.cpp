/*
 * Zeroes a score row from the column list, keeping declaration and reset in step.
 */
#include "models/world/KVEGameScoreModelBase.h"

bool KVEGameScoreModelBase::init()
{
    KVE_GAME_SCORE_COLUMNS(KVE_MODEL_RESET)
    return true;
}
