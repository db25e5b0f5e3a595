#pragma once

#include "models/story/KVEGameMissionItemModelBase.h"

// The row as the mission screens read it; adds nothing.
class KVEGameMissionItemModel : public KVEGameMissionItemModelBase {
public:
    SG_CREATE_FUNC(KVEGameMissionItemModel)
};
