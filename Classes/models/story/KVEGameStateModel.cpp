/*
 * Resets the listed columns, then clears the label text by hand because it is no column.
 */
#include "models/story/KVEGameStateModel.h"

bool KVEGameStateModel::init()
{
    KVE_GAME_STATE_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    m_text.clear();
    return true;
}
