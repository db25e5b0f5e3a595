/*
 * Blanks a bookmark row member by member, with an empty title and zero ids.
 */
#include "models/world/KVEGameZoneBookmarkModelBase.h"

bool KVEGameZoneBookmarkModelBase::init()
{
    m_id = 0;
    m_mapZoneId = 0;
    m_bookmarkTypeId = 0;
    m_bookmarkTitle = "";
    return true;
}
