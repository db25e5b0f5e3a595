#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one JobConfig row of the static data: display data (icon,
// names, descriptions) of a job or of a choice of the new-game wizard, with
// seven integer options whose meaning belongs to the code reading the group.
class KVEJobConfigModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEJobConfigModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(GroupId, m_groupId)
    KVE_MODEL_INT(Option1, m_option1)
    KVE_MODEL_INT(Option2, m_option2)
    KVE_MODEL_INT(Option3, m_option3)
    KVE_MODEL_INT(Option4, m_option4)
    KVE_MODEL_INT(Option5, m_option5)
    KVE_MODEL_INT(Option6, m_option6)
    KVE_MODEL_INT(Option7, m_option7)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_TEXT(Name2, m_name2)
    KVE_MODEL_TEXT(Desc, m_desc)
    KVE_MODEL_TEXT(Desc2, m_desc2)
};
