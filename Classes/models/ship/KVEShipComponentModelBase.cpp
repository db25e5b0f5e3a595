/*
 * Resets _id by itself, because the shared column list omits it.
 */
#include "models/ship/KVEShipComponentModelBase.h"

bool KVEShipComponentModelBase::init()
{
    m_id = 0;
    KVE_SHIP_COMPONENT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
