#pragma once

#include "models/story/KVEGameMissionSegmentModelBase.h"

// The row as the mission screens read it; adds nothing.
class KVEGameMissionSegmentModel : public KVEGameMissionSegmentModelBase {
public:
    SG_CREATE_FUNC(KVEGameMissionSegmentModel)
};
