/*
 * Resets a career slot's columns through the shared column list.
 */
#include "models/profile/KVECoreGameModel.h"

bool KVECoreGameModel::init()
{
    KVE_CORE_GAME_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    return true;
}
