#include "models/ship/KVEShipEffectModel.h"

bool KVEShipEffectModel::init()
{
    if (!KVEShipEffectModelBase::init()) {
        return false;
    }
    m_activeTurns = 0;
    return true;
}

std::string KVEShipEffectModel::getDisplayName() const
{
    if (m_effectType == 1) {
        return m_effectName + " (Crew)";
    }
    if (m_effectType == 2) {
        return m_effectName + " (Ship)";
    }
    return m_effectName;
}

bool KVEShipEffectModel::blocksCraftLaunch() const { return m_targetRule % 100 >= 10; }
