#include "models/crew/KVECharacterModel.h"

bool KVECharacterModel::init()
{
    m_id = 0;
    m_characterId = 0;
    m_health = 0;
    m_spirit = 0;
    m_experience = 0;
    m_armorId = 0;
    m_weapon1Id = 0;
    m_weapon2Id = 0;
    m_move1Id = 0;
    m_move2Id = 0;
    m_move3Id = 0;
    m_level = 0;
    m_status = 0;
    m_tileX = 0;
    m_tileY = 0;
    m_facingDir = 0;
    return true;
}
