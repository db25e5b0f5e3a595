/*
 * Resets the stored columns through the base, then the unsaved earned mark.
 */
#include "models/profile/KVEUnlock2Model.h"

bool KVEUnlock2Model::init()
{
    if (!KVEUnlock2ModelBase::init()) {
        return false;
    }
    m_earned = false;
    return true;
}
