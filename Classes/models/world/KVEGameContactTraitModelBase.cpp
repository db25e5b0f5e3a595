/*
 * Resets the row through its column list, which currently holds integers only.
 */
#include "models/world/KVEGameContactTraitModelBase.h"

bool KVEGameContactTraitModelBase::init()
{
    KVE_GAME_CONTACT_TRAIT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
