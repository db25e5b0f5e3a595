/*
 * Resets a weapon row by expanding the header's column list, so a column added there is reset here
 * too.
 */
#include "models/ship/KVEShipWeaponModelBase.h"

bool KVEShipWeaponModelBase::init()
{
    KVE_SHIP_WEAPON_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
