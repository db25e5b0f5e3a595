#pragma once

#include "models/world/KVEGameContactTraitModelBase.h"

// A contact's trait with the ContactTrait columns its readers join in.
class KVEGameContactTraitModel : public KVEGameContactTraitModelBase {
public:
    SG_CREATE_FUNC(KVEGameContactTraitModel)

    bool init() override;

    KVE_MODEL_TEXT(Name, m_name)
    KVE_MODEL_TEXT(TraitDesc, m_traitDesc)
    KVE_MODEL_TEXT(TraitIcon, m_traitIcon)
    KVE_MODEL_INT(TraitGroupId, m_traitGroupId)
    KVE_MODEL_INT(TraitScore, m_traitScore)
};
