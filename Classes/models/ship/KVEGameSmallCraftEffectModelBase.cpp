/*
 * Resets every listed column, so list additions are covered too.
 */
#include "models/ship/KVEGameSmallCraftEffectModelBase.h"

bool KVEGameSmallCraftEffectModelBase::init()
{
    KVE_GAME_SMALL_CRAFT_EFFECT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
