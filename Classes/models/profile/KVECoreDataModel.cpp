#include "models/profile/KVECoreDataModel.h"

bool KVECoreDataModel::init()
{
    if (!KVECoreDataModelBase::init()) {
        return false;
    }
    KVE_CORE_DATA_JOINED_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    return true;
}
