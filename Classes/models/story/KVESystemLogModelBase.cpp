/*
 * Resets the row from the column list that declares it.
 */
#include "models/story/KVESystemLogModelBase.h"

bool KVESystemLogModelBase::init()
{
    KVE_SYSTEM_LOG_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
