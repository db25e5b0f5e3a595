/*
 * Resets a config row, with _id apart because the column list omits it.
 */
#include "models/profile/KVEGameConfigModelBase.h"

bool KVEGameConfigModelBase::init()
{
    m_id = 0;
    KVE_GAME_CONFIG_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET)
    return true;
}
