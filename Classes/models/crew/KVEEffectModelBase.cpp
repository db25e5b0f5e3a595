/*
 * Resets each listed column through the shared column list.
 */
#include "models/crew/KVEEffectModelBase.h"

bool KVEEffectModelBase::init()
{
    KVE_EFFECT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
