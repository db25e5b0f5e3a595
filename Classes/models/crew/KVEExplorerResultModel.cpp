#include "models/crew/KVEExplorerResultModel.h"

bool KVEExplorerResultModel::init()
{
    if (!KVEExplorerResultModelBase::init()) {
        return false;
    }
    KVE_EXPLORER_RESULT_MEMBERS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    m_runningAmount = 1;
    return true;
}
