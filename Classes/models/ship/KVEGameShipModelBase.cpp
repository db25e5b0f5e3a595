/*
 * Resets the listed columns, then shipMaintenance, which the list lacks.
 */
#include "models/ship/KVEGameShipModelBase.h"

bool KVEGameShipModelBase::init()
{
    KVE_GAME_SHIP_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    m_shipMaintenance = 0;
    return true;
}
