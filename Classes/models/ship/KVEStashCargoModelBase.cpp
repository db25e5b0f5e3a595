/*
 * Resets a stash row through the column list that also declares its fields.
 */
#include "models/ship/KVEStashCargoModelBase.h"

bool KVEStashCargoModelBase::init()
{
    KVE_STASH_CARGO_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
