/*
 * Resets a mission row; the last three columns stand outside the column list, so they are reset by
 * hand.
 */
#include "models/story/KVEGameMissionModelBase.h"

bool KVEGameMissionModelBase::init()
{
    KVE_GAME_MISSION_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    m_rumorId = 0;
    m_rumorType = 0;
    m_medicalRequired = 0;
    return true;
}
