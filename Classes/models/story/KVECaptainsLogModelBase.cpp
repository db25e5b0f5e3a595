/*
 * Resets a log line through the column list, which event entries share.
 */
#include "models/story/KVECaptainsLogModelBase.h"

bool KVECaptainsLogModelBase::init()
{
    KVE_CAPTAINS_LOG_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
