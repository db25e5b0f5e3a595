#pragma once

#include "models/story/KVECaptainsLogModelBase.h"

// A line of the captain's log; adds nothing to the row.
class KVECaptainsLogModel : public KVECaptainsLogModelBase {
public:
    SG_CREATE_FUNC(KVECaptainsLogModel)
};
