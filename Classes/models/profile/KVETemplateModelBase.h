#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one Template row of the profile: a captain template of the
// new-game wizard with the rank (1 to 5) it gives each of the five priorities.
class KVETemplateModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVETemplateModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_TEXT(Desc, m_desc)
    KVE_MODEL_INT(PriAttributes, m_priAttributes)
    KVE_MODEL_INT(PriSkills, m_priSkills)
    KVE_MODEL_INT(PriProfession, m_priProfession)
    KVE_MODEL_INT(PriShip, m_priShip)
    KVE_MODEL_INT(PriContacts, m_priContacts)
    KVE_MODEL_INT(ProfessionId, m_professionId)
};
