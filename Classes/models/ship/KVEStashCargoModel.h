#pragma once

#include "models/ship/KVEStashCargoModelBase.h"

// A batch hidden in a landing zone, read with its resource's legal and permit
// values.
class KVEStashCargoModel : public KVEStashCargoModelBase {
public:
    SG_CREATE_FUNC(KVEStashCargoModel)

    // legal and permit start at 0, the screen's working value at -1.
    bool init() override;

    KVE_MODEL_INT(Legal, m_legal)
    KVE_MODEL_INT(Permit, m_permit)
    KVE_MODEL_INT(ScreenValue1, m_screenValue1)
};
