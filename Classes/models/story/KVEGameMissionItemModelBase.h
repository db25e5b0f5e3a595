#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameMissionItem row of the save: the cargo, person or package a
// mission is about.
#define KVE_GAME_MISSION_ITEM_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(MissionId, m_missionId, "missionId") \
    INT(ItemType, m_itemType, "itemType") \
    TEXT(ItemName, m_itemName, "itemName") \
    TEXT(ItemDesc, m_itemDesc, "itemDesc") \
    INT(Legal, m_legal, "legal") \
    INT(Permit, m_permit, "permit") \
    INT(FactionId, m_factionId, "factionId") \
    INT(AgainstFactionId, m_againstFactionId, "againstFactionId")

class KVEGameMissionItemModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameMissionItemModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_MISSION_ITEM_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
