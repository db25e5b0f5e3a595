#pragma once

#include "models/static/KVEBackerModelBase.h"

// One supporter of the credits screen; adds nothing to the row.
class KVEBackerModel : public KVEBackerModelBase {
public:
    SG_CREATE_FUNC(KVEBackerModel)
};
