/*
 * Resets a backer row by expanding the same column list that declares its fields.
 */
#include "models/static/KVEBackerModelBase.h"

bool KVEBackerModelBase::init()
{
    KVE_BACKER_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
