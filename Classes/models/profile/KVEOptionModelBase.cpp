#include "models/profile/KVEOptionModelBase.h"

bool KVEOptionModelBase::init()
{
    KVE_OPTION_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    // An option made in code and not yet stored is told by its -1.
    m_id = -1;
    return true;
}
