#pragma once

#include "models/crew/KVEEffectModelBase.h"

// One Effect row, with the special abilities met while summing effects and
// the turns an effect still lies on a character.
class KVEEffectModel : public KVEEffectModelBase {
public:
    SG_CREATE_FUNC(KVEEffectModel)

    bool init() override;

    virtual bool getHasAutoBlock() const { return m_hasAutoBlock; }
    virtual void setHasAutoBlock(bool value) { m_hasAutoBlock = value; }
    virtual bool getHasStealthMode() const { return m_hasStealthMode; }
    virtual void setHasStealthMode(bool value) { m_hasStealthMode = value; }
    virtual bool getHasCounterAttack() const { return m_hasCounterAttack; }
    virtual void setHasCounterAttack(bool value) { m_hasCounterAttack = value; }

    KVE_MODEL_INT(ActiveTurns, m_activeTurns)

protected:
    bool m_hasAutoBlock = false;
    bool m_hasStealthMode = false;
    bool m_hasCounterAttack = false;
};
