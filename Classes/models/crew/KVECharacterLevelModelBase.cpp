/*
 * Resets the level columns through the list that declares them.
 */
#include "models/crew/KVECharacterLevelModelBase.h"

bool KVECharacterLevelModelBase::init()
{
    KVE_CHARACTER_LEVEL_COLUMNS(KVE_MODEL_RESET)
    return true;
}
