/*
 * Resets a map row by expanding its column list, _id included.
 */
#include "models/profile/KVEMapModelBase.h"

bool KVEMapModelBase::init()
{
    KVE_MAP_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    return true;
}
