/*
 * Resets the stored batch columns; KVEShipCargoModel::init builds on this.
 */
#include "models/ship/KVEShipCargoModelBase.h"

bool KVEShipCargoModelBase::init()
{
    KVE_SHIP_CARGO_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
