/*
 * Resets the joined columns once the base class has reset its own.
 */
#include "models/world/KVERumorPlanetModel.h"

bool KVERumorPlanetModel::init()
{
    if (!KVERumorPlanetModelBase::init()) {
        return false;
    }
    KVE_RUMOR_PLANET_JOINED(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
