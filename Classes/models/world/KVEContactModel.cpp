/*
 * Resets the inherited row first, then the selection state kept beside it.
 */
#include "models/world/KVEContactModel.h"

bool KVEContactModel::init()
{
    if (!KVEContactModelBase::init()) {
        return false;
    }
    m_isSelected = false;
    m_isUnlocked = true;
    m_selectionOrder = 0;
    return true;
}
