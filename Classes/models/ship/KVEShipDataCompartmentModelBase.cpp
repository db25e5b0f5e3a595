/*
 * Resets the deck plan columns through their shared column list.
 */
#include "models/ship/KVEShipDataCompartmentModelBase.h"

bool KVEShipDataCompartmentModelBase::init()
{
    KVE_SHIP_DATA_COMPARTMENT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
