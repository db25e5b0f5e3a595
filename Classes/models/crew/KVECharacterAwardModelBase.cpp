/*
 * Resets the award columns from their list, so new columns are covered.
 */
#include "models/crew/KVECharacterAwardModelBase.h"

bool KVECharacterAwardModelBase::init()
{
    KVE_CHARACTER_AWARD_COLUMNS(KVE_MODEL_RESET)
    return true;
}
