/*
 * Resets the crew-combat columns through the list that declares them.
 */
#include "models/crew/KVECharacterModel.h"

bool KVECharacterModel::init()
{
    KVE_CHARACTER_COLUMNS(KVE_MODEL_RESET)
    return true;
}
