#include "models/world/KVEMapGateModel.h"

bool KVEMapGateModel::init()
{
    if (!KVEMapGateModelBase::init()) {
        return false;
    }
    // No tile until a region map places the gate.
    m_tileX = -1;
    m_tileY = -1;
    return true;
}
