#include "models/world/KVEMapGateModel.h"

bool KVEMapGateModel::init()
{
    if (!KVEMapGateModelBase::init()) {
        return false;
    }
    m_tileX = 0;
    m_tileY = 0;
    return true;
}
