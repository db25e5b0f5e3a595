/*
 * Resets a segment row by expanding the header's column list, so a column added there is reset
 * here too.
 */
#include "models/story/KVEGameMissionSegmentModelBase.h"

bool KVEGameMissionSegmentModelBase::init()
{
    KVE_GAME_MISSION_SEGMENT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
