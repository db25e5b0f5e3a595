#include "models/story/KVEGameMissionModel.h"

bool KVEGameMissionModel::init()
{
    KVEGameMissionModelBase::init();
    m_name = "";
    m_worldId = 0;
    m_planetName = "";
    m_quadId = 0;
    m_quadName = "";
    return true;
}
