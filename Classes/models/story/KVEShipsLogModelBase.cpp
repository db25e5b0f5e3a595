/*
 * Resets the columns through the same list that declares them.
 */
#include "models/story/KVEShipsLogModelBase.h"

bool KVEShipsLogModelBase::init()
{
    KVE_CAPTAINS_LOG_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
