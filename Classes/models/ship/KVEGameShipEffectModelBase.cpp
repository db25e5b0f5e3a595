/*
 * Resets the columns through the list that also declares them.
 */
#include "models/ship/KVEGameShipEffectModelBase.h"

bool KVEGameShipEffectModelBase::init()
{
    KVE_GAME_SHIP_EFFECT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
