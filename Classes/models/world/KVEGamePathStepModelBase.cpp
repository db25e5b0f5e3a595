/*
 * Zeroes a path step by hand, so a new column must be added here too.
 */
#include "models/world/KVEGamePathStepModelBase.h"

bool KVEGamePathStepModelBase::init()
{
    m_id = 0;
    m_quadrantId = 0;
    m_worldId = 0;
    return true;
}
