/*
 * Blanks a contact row by expanding the shared column list, so columns added there are reset too.
 */
#include "models/world/KVEGameContactModelBase.h"

bool KVEGameContactModelBase::init()
{
    KVE_GAME_CONTACT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
