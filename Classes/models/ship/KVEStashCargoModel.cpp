/*
 * Resets the stored batch through the base class first, then the values added for display.
 */
#include "models/ship/KVEStashCargoModel.h"

bool KVEStashCargoModel::init()
{
    if (!KVEStashCargoModelBase::init()) {
        return false;
    }
    m_legal = 0;
    m_permit = 0;
    m_screenValue1 = -1;
    return true;
}
