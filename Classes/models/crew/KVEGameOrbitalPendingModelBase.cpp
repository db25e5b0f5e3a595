/*
 * Resets the id and planet by name, the hand through its shared list.
 */
#include "models/crew/KVEGameOrbitalPendingModelBase.h"

bool KVEGameOrbitalPendingModelBase::init()
{
    m_id = 0;
    m_planetId = 0;
    KVE_PENDING_HAND_COLUMNS(KVE_MODEL_RESET)
    return true;
}
