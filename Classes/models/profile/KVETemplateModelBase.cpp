#include "models/profile/KVETemplateModelBase.h"

bool KVETemplateModelBase::init()
{
    m_id = 0;
    m_name = "";
    m_desc = "";
    m_priAttributes = 0;
    m_priSkills = 0;
    m_priProfession = 0;
    m_priShip = 0;
    m_priContacts = 0;
    m_professionId = 0;
    return true;
}
