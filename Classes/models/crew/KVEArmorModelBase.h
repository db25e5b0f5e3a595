#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Armor row of the static data: a piece of personal armour. extra is a
// member that no read fills; it stays 0.
class KVEArmorModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEArmorModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(ArmorType, m_armorType)
    KVE_MODEL_INT(Protection, m_protection)
    KVE_MODEL_INT(Absorption, m_absorption)
    KVE_MODEL_INT(Hardness, m_hardness)
    KVE_MODEL_INT(Dodge, m_dodge)
    KVE_MODEL_INT(InitScore, m_initScore)
    KVE_MODEL_INT(EffectId, m_effectId)
    KVE_MODEL_INT(Cost, m_cost)
    KVE_MODEL_INT(GroupId, m_groupId)
    KVE_MODEL_INT(GearLevel, m_gearLevel)
    KVE_MODEL_INT(Extra, m_extra)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(ArmorName, m_armorName)
};
