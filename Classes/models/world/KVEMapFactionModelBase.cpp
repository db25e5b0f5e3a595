/*
 * Blanks a faction row: zero id and type, empty name.
 */
#include "models/world/KVEMapFactionModelBase.h"

bool KVEMapFactionModelBase::init()
{
    m_id = 0;
    m_factionName = "";
    m_factionType = 0;
    return true;
}
