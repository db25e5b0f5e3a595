/*
 * Resets an unlock row by expanding its column list, _id included.
 */
#include "models/profile/KVEUnlock2ModelBase.h"

bool KVEUnlock2ModelBase::init()
{
    KVE_UNLOCK2_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    return true;
}
