/*
 * Resets a contact's due block through the column list that declares its fields.
 */
#include "models/story/KVEGameBlockContactModelBase.h"

bool KVEGameBlockContactModelBase::init()
{
    KVE_GAME_BLOCK_CONTACT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
