/*
 * Resets the standing's columns through the list that declares them.
 */
#include "models/crew/KVECharacterRankModelBase.h"

bool KVECharacterRankModelBase::init()
{
    KVE_CHARACTER_RANK_COLUMNS(KVE_MODEL_RESET)
    return true;
}
