/*
 * Resets integers and texts alike by expanding the header's column list.
 */
#include "models/ship/KVEShipEffectModelBase.h"

bool KVEShipEffectModelBase::init()
{
    KVE_SHIP_EFFECT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
