#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The Gear columns in table order: KVE_GEAR_COLUMNS(INT, TEXT) expands
// INT(Name, member, "column") or TEXT(Name, member, "column") once per column.
#define KVE_GEAR_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(Level, m_level, "level") \
    INT(GearType, m_gearType, "gearType") \
    INT(EffectId, m_effectId, "effectId") \
    INT(Cost, m_cost, "cost") \
    INT(FactionId, m_factionId, "factionId") \
    INT(GroupId, m_groupId, "groupId") \
    TEXT(PngPath, m_pngPath, "pngPath") \
    TEXT(GearName, m_gearName, "gearName")

// One Gear row of the static data: a personal gear item (a mod, an
// enhancer or plain gear).
class KVEGearModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGearModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_GEAR_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
