#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameWeapon row of the save: one piece owned by the ship. gameCharacterId is 0
// while it lies in the stores, else the crew member who carries it. The table
// holds gameCharacterId before optionId; the members put optionId first.
class KVEGameWeaponModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameWeaponModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(ItemId, m_itemId)
    KVE_MODEL_INT(ItemQty, m_itemQty)
    KVE_MODEL_INT(OptionId, m_optionId)
    KVE_MODEL_INT(GameCharacterId, m_gameCharacterId)
};
