/*
 * Resets the row through the header's column list, with the REAL slot taking the same reset as
 * INT.
 */
#include "models/story/KVEQuestStateModel.h"

bool KVEQuestStateModel::init()
{
    KVE_QUEST_STATE_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    return true;
}
