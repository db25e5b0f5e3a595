#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Gear row of the static data: a personal gear item (a mod, an
// enhancer or plain gear).
class KVEGearModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGearModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Level, m_level)
    KVE_MODEL_INT(GearType, m_gearType)
    KVE_MODEL_INT(EffectId, m_effectId)
    KVE_MODEL_INT(Cost, m_cost)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(GroupId, m_groupId)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(GearName, m_gearName)
};
