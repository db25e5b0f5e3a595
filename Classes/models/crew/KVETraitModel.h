#pragma once

#include "models/crew/KVETraitModelBase.h"

// One Trait row; adds nothing to the row.
class KVETraitModel : public KVETraitModelBase {
public:
    SG_CREATE_FUNC(KVETraitModel)
};
