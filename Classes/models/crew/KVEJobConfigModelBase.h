#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The JobConfig columns in table order: KVE_JOB_CONFIG_COLUMNS(INT, TEXT) expands
// INT(Name, member, "column") or TEXT(Name, member, "column") once per column.
#define KVE_JOB_CONFIG_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GroupId, m_groupId, "groupId") \
    INT(Option1, m_option1, "option1") \
    INT(Option2, m_option2, "option2") \
    INT(Option3, m_option3, "option3") \
    INT(Option4, m_option4, "option4") \
    INT(Option5, m_option5, "option5") \
    INT(Option6, m_option6, "option6") \
    INT(Option7, m_option7, "option7") \
    TEXT(PngPath, m_pngPath, "pngPath") \
    TEXT(Name, m_name, "name") \
    TEXT(Name2, m_name2, "name2") \
    TEXT(Desc, m_desc, "desc") \
    TEXT(Desc2, m_desc2, "desc2")

// The columns of one JobConfig row of the static data: display data (icon,
// names, descriptions) of a job or of a choice of the new-game wizard, with
// seven integer options whose meaning belongs to the code reading the group.
class KVEJobConfigModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEJobConfigModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_JOB_CONFIG_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
