/*
 * Resets each column according to its INT or TEXT entry in the header's list.
 */
#include "models/ship/KVEShipTypeModelBase.h"

bool KVEShipTypeModelBase::init()
{
    KVE_SHIP_TYPE_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
