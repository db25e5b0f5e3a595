/*
 * Resets the saved columns, then marks the unlock as not worked out.
 */
#include "models/crew/KVECharacterAwardModel.h"

bool KVECharacterAwardModel::init()
{
    if (!KVECharacterAwardModelBase::init()) {
        return false;
    }
    m_unlockStatus = -1;
    m_profileUnlocked = false;
    return true;
}
