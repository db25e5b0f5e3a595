/*
 * Resets a step row through the header's column list, so its pre-block starts as neither played
 * nor tested.
 */
#include "models/story/KVEGameMissionStepModelBase.h"

bool KVEGameMissionStepModelBase::init()
{
    KVE_GAME_MISSION_STEP_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
