#include "models/profile/KVECoreDataModel.h"

bool KVECoreDataModel::init()
{
    if (!KVECoreDataModelBase::init()) {
        return false;
    }
    m_difficult = 0;
    m_game_title = "";
    m_character_id = 0;
    m_game_setup1 = "";
    m_game_setup2 = "";
    m_region_id = 0;
    m_playDate = "";
    m_name = "";
    m_mapSeed = "";
    return true;
}
