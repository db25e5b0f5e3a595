/*
 * Resets the row through the column list that also declares its members.
 */
#include "models/ship/KVEShipEngineModelBase.h"

bool KVEShipEngineModelBase::init()
{
    KVE_SHIP_ENGINE_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
