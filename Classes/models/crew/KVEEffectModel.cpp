#include "models/crew/KVEEffectModel.h"

bool KVEEffectModel::init()
{
    if (!KVEEffectModelBase::init()) {
        return false;
    }
    m_hasAutoBlock = false;
    m_hasStealthMode = false;
    m_hasCounterAttack = false;
    m_activeTurns = 0;
    return true;
}
