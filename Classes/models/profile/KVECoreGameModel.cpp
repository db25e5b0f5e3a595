#include "models/profile/KVECoreGameModel.h"

bool KVECoreGameModel::init()
{
    m_id = 0;
    m_difficult = 0;
    m_game_title = "";
    m_character_id = 0;
    m_rUsed = 0;
    m_rHash = 0;
    m_game_setup1 = "";
    m_game_setup2 = "";
    m_region_id = 0;
    m_turn = 0;
    return true;
}
