#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One BlockShipCombat row of the static data: the ship battle a story block
// starts, with the blocks run before it and after each outcome.
class KVEBlockShipCombatModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEBlockShipCombatModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(ShipAiType, m_shipAiType)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(ChallengeLevelBonus, m_challengeLevelBonus)
    KVE_MODEL_INT(PreBlockId, m_preBlockId)
    KVE_MODEL_INT(WinBlockId, m_winBlockId)
    KVE_MODEL_INT(LossBlockId, m_lossBlockId)
    KVE_MODEL_INT(DrawBlockId, m_drawBlockId)
    KVE_MODEL_INT(StoryId, m_storyId)
    KVE_MODEL_INT(ImmediateCombat, m_immediateCombat)
    KVE_MODEL_INT(CaptainGender, m_captainGender)
    KVE_MODEL_TEXT(ShipName, m_shipName)
    KVE_MODEL_TEXT(CaptainName, m_captainName)
};
