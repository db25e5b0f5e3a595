#include "models/profile/KVEGameDataModel.h"

bool KVEGameDataModel::init()
{
    m_id = 0;
    m_regionId = 0;
    m_tileX = 0;
    m_tileY = 0;
    m_money = 0;
    m_difficult = 0;
    m_gameTitle = "";
    m_characterId = 0;
    m_currentCharacterId = 0;
    m_turn = 0;
    m_goldScale = 0.0;
    m_xpScale = 0.0;
    m_lvlScale = 0.0;
    m_lvlOffset = 0;
    m_restoreRegionId = 0;
    m_restoreTileX = 0;
    m_restoreTileY = 0;
    return true;
}
