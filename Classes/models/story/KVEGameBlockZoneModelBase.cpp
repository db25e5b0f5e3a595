/*
 * Resets a zone's due block; mapZoneId starts at 0, which is not the negative "any zone".
 */
#include "models/story/KVEGameBlockZoneModelBase.h"

bool KVEGameBlockZoneModelBase::init()
{
    KVE_GAME_BLOCK_ZONE_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
