/*
 * Resets a mission configuration row by hand, so a column added to the header must be added here
 * as well.
 */
#include "models/static/KVEMissionConfigModelBase.h"

bool KVEMissionConfigModelBase::init()
{
    m_id = 0;
    m_groupId = 0;
    m_option1 = 0;
    m_option2 = 0;
    m_option3 = 0;
    m_option4 = 0;
    m_option5 = 0;
    m_option6 = 0;
    m_pngPath = "";
    m_name = "";
    m_name2 = "";
    m_desc = "";
    m_desc2 = "";
    return true;
}
