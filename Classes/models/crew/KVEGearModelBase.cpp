/*
 * Resets a Gear row, numbers and texts each with their own macro.
 */
#include "models/crew/KVEGearModelBase.h"

bool KVEGearModelBase::init()
{
    KVE_GEAR_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
