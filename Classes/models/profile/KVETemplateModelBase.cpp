/*
 * Resets a template row by expanding its column list, _id included.
 */
#include "models/profile/KVETemplateModelBase.h"

bool KVETemplateModelBase::init()
{
    KVE_TEMPLATE_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    return true;
}
