/*
 * Resets the joined name after the base columns have been reset.
 */
#include "models/world/KVERumorQuadrantModel.h"

bool KVERumorQuadrantModel::init()
{
    if (!KVERumorQuadrantModelBase::init()) {
        return false;
    }
    KVE_RUMOR_QUADRANT_JOINED(KVE_MODEL_RESET_TEXT)
    return true;
}
