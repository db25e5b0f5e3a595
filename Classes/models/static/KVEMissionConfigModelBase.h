#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One MissionConfig row of the static data: a configuration value of a group
// (a mission family or a fixed group), told apart within it by option1.
class KVEMissionConfigModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEMissionConfigModelBase)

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
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_TEXT(Name2, m_name2)
    KVE_MODEL_TEXT(Desc, m_desc)
    KVE_MODEL_TEXT(Desc2, m_desc2)
};
