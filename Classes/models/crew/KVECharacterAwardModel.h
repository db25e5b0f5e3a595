#pragma once

#include "models/crew/KVECharacterAwardModelBase.h"
#include "models/crew/KVERetainedMember.h"

// One CharacterAward row, with what the award list fills for display: the
// state of the profile unlock the award grants (2 still achievable, 3 to 5
// no longer: timing, difficulty, a failed condition; -1 not worked out) and
// whether the profile already holds that unlock.
class KVECharacterAwardModel : public KVECharacterAwardModelBase {
public:
    SG_CREATE_FUNC(KVECharacterAwardModel)

    bool init() override;

    KVE_MODEL_INT(UnlockStatus, m_unlockStatus)
    KVE_MODEL_BOOL(ProfileUnlocked, m_profileUnlocked)
};
