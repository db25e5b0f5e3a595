#pragma once

#include "models/KVEEffectModelBase.h"

// One Effect row, with the special abilities met while summing effects and
// the turns an effect still lies on a character.
class KVEEffectModel : public KVEEffectModelBase {
public:
    SG_CREATE_FUNC(KVEEffectModel)

    bool init() override;

    KVE_MODEL_BOOL(HasAutoBlock, m_hasAutoBlock)
    KVE_MODEL_BOOL(HasStealthMode, m_hasStealthMode)
    KVE_MODEL_BOOL(HasCounterAttack, m_hasCounterAttack)
    KVE_MODEL_INT(ActiveTurns, m_activeTurns)
};
