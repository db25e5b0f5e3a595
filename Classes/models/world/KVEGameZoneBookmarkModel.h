#pragma once

#include "models/world/KVEGameZoneBookmarkModelBase.h"

// A bookmarked landing zone.
class KVEGameZoneBookmarkModel : public KVEGameZoneBookmarkModelBase {
public:
    SG_CREATE_FUNC(KVEGameZoneBookmarkModel)
};
