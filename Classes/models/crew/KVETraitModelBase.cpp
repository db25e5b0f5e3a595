/*
 * Resets a trait row and its extra numbers. The members are written out by hand, so a new one
 * needs its own line here.
 */
#include "models/crew/KVETraitModelBase.h"

bool KVETraitModelBase::init()
{
    m_id = 0;
    m_traitName = "";
    m_traitDesc = "";
    m_characterEffectId = 0;
    m_traitScore = 0;
    m_actionType = 0;
    m_resultType = 0;
    m_traitGroupId = 0;
    m_traitGroupId2 = 0;
    m_extra1 = 0;
    m_extra2 = 0;
    m_extra3 = 0;
    m_extra4 = 0;
    m_extra5 = 0;
    m_extra6 = 0;
    m_extra7 = 0;
    m_extra8 = 0;
    m_extra9 = 0;
    m_extra10 = 0;
    m_extra11 = 0;
    m_extra12 = 0;
    return true;
}
