#pragma once

#include <string>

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
    // A counter-attack effect: a row whose stealth value names it, or a sum
    // that took one in.
    bool isCounterEffect() const;

    KVE_MODEL_INT(ActiveTurns, m_activeTurns)

public:
    // Adds the other's bonuses, damages, resistances, conditions and
    // attributes into this one and keeps the larger morale code. The special
    // stealth values of the other (auto-block, counter-attack, stealth mode)
    // are remembered as flags, since their sum no longer names them.
    KVEEffectModel* addEffect(const KVEEffectModel* other);

    // The effect (or sum) as one line of ", "-separated parts; empty for a
    // missing row. omitPinAndStun leaves out the pin and stun lead-in.
    std::string getDescription(bool omitPinAndStun) const;

    // The initiative penalty that follows a -10 initiative spend.
    static constexpr int kInitiativePenaltyEffect = 189;

protected:
    bool m_hasAutoBlock = false;
    bool m_hasStealthMode = false;
    bool m_hasCounterAttack = false;
};
