/*
 * Resets the career columns through their list, texts to empty.
 */
#include "models/profile/KVECoreDataModelBase.h"

bool KVECoreDataModelBase::init()
{
    KVE_CORE_DATA_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    return true;
}
