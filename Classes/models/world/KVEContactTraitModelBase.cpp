/*
 * Resets the trait row from the list that declares it.
 */
#include "models/world/KVEContactTraitModelBase.h"

bool KVEContactTraitModelBase::init()
{
    KVE_CONTACT_TRAIT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
