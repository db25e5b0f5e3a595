/*
 * Takes its columns from the header's list, so none is named here.
 */
#include "models/ship/KVEShipTypeAiRollerModelBase.h"

bool KVEShipTypeAiRollerModelBase::init()
{
    KVE_SHIP_TYPE_AI_ROLLER_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
