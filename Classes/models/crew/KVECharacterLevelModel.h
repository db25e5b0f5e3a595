#pragma once

#include "models/crew/KVECharacterLevelModelBase.h"

// One CharacterLevel row.
class KVECharacterLevelModel : public KVECharacterLevelModelBase {
public:
    SG_CREATE_FUNC(KVECharacterLevelModel)

    // Whether the experience reaches this level: the row's own experience is
    // enough, as the level reached is read from the rows at or below it.
    bool isReachedBy(int experience) const { return experience >= getXp(); }
};
