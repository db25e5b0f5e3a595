#pragma once

#include "models/crew/KVEJobConfigModelBase.h"

// One JobConfig row; adds nothing to the row.
class KVEJobConfigModel : public KVEJobConfigModelBase {
public:
    SG_CREATE_FUNC(KVEJobConfigModel)
};
