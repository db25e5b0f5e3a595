/*
 * Resets a game record by expanding its column list, _id included.
 */
#include "models/profile/KVEGameDataModel.h"

bool KVEGameDataModel::init()
{
    KVE_GAME_DATA_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    return true;
}
