/*
 * Resets an entry through the same column list that declares its members, which keeps the two in
 * step.
 */
#include "models/story/KVEQuestLog2ModelBase.h"

bool KVEQuestLog2ModelBase::init()
{
    KVE_QUEST_LOG2_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
