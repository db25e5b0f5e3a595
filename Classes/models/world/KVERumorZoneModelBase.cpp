/*
 * Resets the zone rumour's own table columns for a new row.
 */
#include "models/world/KVERumorZoneModelBase.h"

bool KVERumorZoneModelBase::init()
{
    KVE_RUMOR_ZONE_COLUMNS(KVE_MODEL_RESET)
    return true;
}
