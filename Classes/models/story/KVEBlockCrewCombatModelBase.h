#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One BlockCrewCombat row of the static data: the crew battle a story block
// starts. A crew battle has no draw block, names or immediate-start flag.
class KVEBlockCrewCombatModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEBlockCrewCombatModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(CrewTypeId, m_crewTypeId)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(ChallengeLevelBonus, m_challengeLevelBonus)
    KVE_MODEL_INT(StoryId, m_storyId)
    KVE_MODEL_INT(PreBlockId, m_preBlockId)
    KVE_MODEL_INT(WinBlockId, m_winBlockId)
    KVE_MODEL_INT(LossBlockId, m_lossBlockId)
};
