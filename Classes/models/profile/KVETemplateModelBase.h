#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The Template columns in table order: INT(Name, member, "column"),
// TEXT(Name, member, "column") or REAL(Name, member, "column").
#define KVE_TEMPLATE_COLUMNS(INT, TEXT, REAL) \
    INT(Id, m_id, "_id") \
    TEXT(Name, m_name, "name") \
    TEXT(Desc, m_desc, "desc") \
    INT(PriAttributes, m_priAttributes, "priAttributes") \
    INT(PriSkills, m_priSkills, "priSkills") \
    INT(PriProfession, m_priProfession, "priProfession") \
    INT(PriShip, m_priShip, "priShip") \
    INT(PriContacts, m_priContacts, "priContacts") \
    INT(ProfessionId, m_professionId, "professionId")

// The columns of one Template row of the profile: a captain template of the
// new-game wizard with the rank (1 to 5) it gives each of the five priorities.
class KVETemplateModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVETemplateModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_TEMPLATE_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT, KVE_MODEL_REAL)
};
