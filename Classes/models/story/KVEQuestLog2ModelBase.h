#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One QuestLog2 row of the static data: a quest log entry, shown once the
// save holds its preState in QuestState.
#define KVE_QUEST_LOG2_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(PreState, m_preState, "preState") \
    INT(StoryTypeId, m_storyTypeId, "storyTypeId") \
    INT(StoryId, m_storyId, "storyId") \
    TEXT(Title, m_title, "title") \
    TEXT(Desc, m_desc, "desc")

class KVEQuestLog2ModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEQuestLog2ModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_QUEST_LOG2_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
