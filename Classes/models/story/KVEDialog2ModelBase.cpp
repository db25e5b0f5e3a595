/*
 * Resets a dialogue line, leaving every face flag off and no story state required or excluded.
 */
#include "models/story/KVEDialog2ModelBase.h"

bool KVEDialog2ModelBase::init()
{
    KVE_DIALOG2_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
