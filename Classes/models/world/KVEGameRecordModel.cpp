/*
 * Blanks the record's columns through the base init, then the text shown for it.
 */
#include "models/world/KVEGameRecordModel.h"

bool KVEGameRecordModel::init()
{
    if (!KVEGameRecordModelBase::init()) {
        return false;
    }
    KVE_GAME_RECORD_SHOWN(KVE_MODEL_RESET_TEXT)
    return true;
}
