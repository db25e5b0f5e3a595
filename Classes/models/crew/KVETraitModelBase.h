#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Trait row of the static data, followed by twelve integers of the
// trait rules (extra1 to extra12) that no database read fills: they stay 0
// until the code that applies a trait sets them.
class KVETraitModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVETraitModelBase)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(TraitName, m_traitName)
    KVE_MODEL_TEXT(TraitDesc, m_traitDesc)
    KVE_MODEL_INT(CharacterEffectId, m_characterEffectId)
    KVE_MODEL_INT(TraitScore, m_traitScore)
    KVE_MODEL_INT(ActionType, m_actionType)
    KVE_MODEL_INT(ResultType, m_resultType)
    KVE_MODEL_INT(TraitGroupId, m_traitGroupId)
    KVE_MODEL_INT(TraitGroupId2, m_traitGroupId2)
    KVE_MODEL_INT(Extra1, m_extra1)
    KVE_MODEL_INT(Extra2, m_extra2)
    KVE_MODEL_INT(Extra3, m_extra3)
    KVE_MODEL_INT(Extra4, m_extra4)
    KVE_MODEL_INT(Extra5, m_extra5)
    KVE_MODEL_INT(Extra6, m_extra6)
    KVE_MODEL_INT(Extra7, m_extra7)
    KVE_MODEL_INT(Extra8, m_extra8)
    KVE_MODEL_INT(Extra9, m_extra9)
    KVE_MODEL_INT(Extra10, m_extra10)
    KVE_MODEL_INT(Extra11, m_extra11)
    KVE_MODEL_INT(Extra12, m_extra12)
};
