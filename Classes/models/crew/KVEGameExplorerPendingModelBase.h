#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/crew/KVEPendingHandColumns.h"

// One GameExplorerPending row of the save: the hand of five cards a card-draw
// screen dealt for one landing zone (map.MapZone _id), kept until it expires.
class KVEGameExplorerPendingModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameExplorerPendingModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(MapZoneId, m_mapZoneId)
    KVE_PENDING_HAND_COLUMNS(KVE_MODEL_INT)
};
