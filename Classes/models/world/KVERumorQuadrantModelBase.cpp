/*
 * Resets the quadrant rumour's own table columns for a new row.
 */
#include "models/world/KVERumorQuadrantModelBase.h"

bool KVERumorQuadrantModelBase::init()
{
    KVE_RUMOR_QUADRANT_COLUMNS(KVE_MODEL_RESET)
    return true;
}
