/*
 * Resets a planet's due block; the ids start at 0, not at the -1 wildcard.
 */
#include "models/story/KVEGameBlockPlanetModelBase.h"

bool KVEGameBlockPlanetModelBase::init()
{
    KVE_GAME_BLOCK_PLANET_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
