#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one GameZoneBookmark row of the save: a zone the captain marked.
class KVEGameZoneBookmarkModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameZoneBookmarkModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(MapZoneId, m_mapZoneId)
    KVE_MODEL_INT(BookmarkTypeId, m_bookmarkTypeId)
    KVE_MODEL_TEXT(BookmarkTitle, m_bookmarkTitle)
};
