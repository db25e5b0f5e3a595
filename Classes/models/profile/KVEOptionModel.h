#pragma once

#include "models/profile/KVEOptionModelBase.h"

// One setting or key binding.
class KVEOptionModel : public KVEOptionModelBase {
public:
    SG_CREATE_FUNC(KVEOptionModel)

    // An option not yet stored (_id -1) with the three values set.
    static KVEOptionModel* createWithValues(int optionGroup, int optionKey, int optionValue);
};
