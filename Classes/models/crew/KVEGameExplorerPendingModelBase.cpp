/*
 * Resets the two columns outside the shared hand list, then the hand.
 */
#include "models/crew/KVEGameExplorerPendingModelBase.h"

bool KVEGameExplorerPendingModelBase::init()
{
    m_id = 0;
    m_mapZoneId = 0;
    KVE_PENDING_HAND_COLUMNS(KVE_MODEL_RESET)
    return true;
}
