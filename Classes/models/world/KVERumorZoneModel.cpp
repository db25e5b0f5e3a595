/*
 * Resets the joined zone columns after the base columns are reset.
 */
#include "models/world/KVERumorZoneModel.h"

bool KVERumorZoneModel::init()
{
    if (!KVERumorZoneModelBase::init()) {
        return false;
    }
    KVE_RUMOR_ZONE_JOINED(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
