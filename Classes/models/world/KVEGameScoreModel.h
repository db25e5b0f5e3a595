#pragma once

#include "models/world/KVEGameScoreModelBase.h"

// One GameScore row; adds nothing to the row.
class KVEGameScoreModel : public KVEGameScoreModelBase {
public:
    SG_CREATE_FUNC(KVEGameScoreModel)
};
