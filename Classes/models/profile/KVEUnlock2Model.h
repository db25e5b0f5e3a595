#pragma once

#include "models/profile/KVEUnlock2ModelBase.h"

// One unlock; the unlocks screen marks the ones it shows as earned (not stored).
class KVEUnlock2Model : public KVEUnlock2ModelBase {
public:
    SG_CREATE_FUNC(KVEUnlock2Model)

    bool init() override;

    virtual bool getEarned() const { return m_earned; }
    virtual void setEarned(bool earned) { m_earned = earned; }

protected:
    bool m_earned = false;
};
