#pragma once

#include "models/profile/KVEMapModelBase.h"

// One galaxy map of the profile.
class KVEMapModel : public KVEMapModelBase {
public:
    SG_CREATE_FUNC(KVEMapModel)

    // True for a version-2 seed ("kv-v02-..." of at most 24 characters):
    // such galaxies are drawn on the second world map.
    virtual bool isSeedVersion2() const;
};
