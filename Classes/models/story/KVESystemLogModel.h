#pragma once

#include "models/story/KVESystemLogModelBase.h"

// A line of galaxy news; adds nothing to the row.
class KVESystemLogModel : public KVESystemLogModelBase {
public:
    SG_CREATE_FUNC(KVESystemLogModel)
};
