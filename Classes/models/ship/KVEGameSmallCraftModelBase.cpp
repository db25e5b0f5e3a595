/*
 * Resets the craft's own row; joined type columns are separate.
 */
#include "models/ship/KVEGameSmallCraftModelBase.h"

bool KVEGameSmallCraftModelBase::init()
{
    KVE_GAME_SMALL_CRAFT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
