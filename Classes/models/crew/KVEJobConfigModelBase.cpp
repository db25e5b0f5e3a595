/*
 * Resets a JobConfig row by expanding its list of number and text columns.
 */
#include "models/crew/KVEJobConfigModelBase.h"

bool KVEJobConfigModelBase::init()
{
    KVE_JOB_CONFIG_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
