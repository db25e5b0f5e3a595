/*
 * Resets the columns through their list, so added columns are covered.
 */
#include "models/crew/KVETalentModelBase.h"

bool KVETalentModelBase::init()
{
    KVE_TALENT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    return true;
}
