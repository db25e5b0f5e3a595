/*
 * Resets the link row from the list that declares it.
 */
#include "models/world/KVEGameContactLinkModelBase.h"

bool KVEGameContactLinkModelBase::init()
{
    KVE_GAME_CONTACT_LINK_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
