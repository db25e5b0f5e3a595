#include "models/story/KVEQuestStateModel.h"

bool KVEQuestStateModel::init()
{
    m_id = 0;
    m_stateType = 0;
    return true;
}
