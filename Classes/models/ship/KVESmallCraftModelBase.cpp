/*
 * Resets a craft type row: the shared column list covers everything but the id.
 */
#include "models/ship/KVESmallCraftModelBase.h"

bool KVESmallCraftModelBase::init()
{
    // The shared list starts after _id, so the id needs its own reset.
    m_id = 0;
    KVE_SMALL_CRAFT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
