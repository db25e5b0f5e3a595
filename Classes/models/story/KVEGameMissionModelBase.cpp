#include "models/story/KVEGameMissionModelBase.h"

bool KVEGameMissionModelBase::init()
{
    KVE_GAME_MISSION_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
