/*
 * Resets the table's own columns so a new row starts blank.
 */
#include "models/world/KVERumorPlanetModelBase.h"

bool KVERumorPlanetModelBase::init()
{
    KVE_RUMOR_PLANET_COLUMNS(KVE_MODEL_RESET)
    return true;
}
