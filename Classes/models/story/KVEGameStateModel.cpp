#include "models/story/KVEGameStateModel.h"

bool KVEGameStateModel::init()
{
    m_id = 0;
    m_stateType = 0;
    m_stateStatus = 0;
    return true;
}
