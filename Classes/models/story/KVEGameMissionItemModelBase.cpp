/*
 * Resets a mission item row through the column list that declares its fields.
 */
#include "models/story/KVEGameMissionItemModelBase.h"

bool KVEGameMissionItemModelBase::init()
{
    KVE_GAME_MISSION_ITEM_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
