/*
 * Resets each effect column by expanding the header's column list.
 */
#include "models/crew/KVECharacterEffectModelBase.h"

bool KVECharacterEffectModelBase::init()
{
    KVE_CHARACTER_EFFECT_COLUMNS(KVE_MODEL_RESET)
    return true;
}
