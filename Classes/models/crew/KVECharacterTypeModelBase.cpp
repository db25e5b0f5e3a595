/*
 * Resets numbers and texts alike, with a separate macro for texts.
 */
#include "models/crew/KVECharacterTypeModelBase.h"

bool KVECharacterTypeModelBase::init()
{
    KVE_CHARACTER_TYPE_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
