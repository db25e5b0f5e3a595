/*
 * Resets integer and real columns with the same macro, since zero suits both.
 */
#include "models/world/KVEGameZoneEconModelBase.h"

bool KVEGameZoneEconModelBase::init()
{
    KVE_GAME_ZONE_ECON_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET)
    return true;
}
