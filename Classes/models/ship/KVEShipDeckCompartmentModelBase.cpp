/*
 * Expands the header's column list, so a column added there is reset here too.
 */
#include "models/ship/KVEShipDeckCompartmentModelBase.h"

bool KVEShipDeckCompartmentModelBase::init()
{
    KVE_SHIP_DECK_COMPARTMENT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
