/*
 * Zeroes a record by expanding the same list that declares its members.
 */
#include "models/world/KVEGameRecordModelBase.h"

bool KVEGameRecordModelBase::init()
{
    KVE_GAME_RECORD_COLUMNS(KVE_MODEL_RESET)
    return true;
}
