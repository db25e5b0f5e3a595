#pragma once

#include "models/world/KVEGamePathStepModelBase.h"

// One step of the travel path; the steps read in _id order end at the destination.
class KVEGamePathStepModel : public KVEGamePathStepModelBase {
public:
    SG_CREATE_FUNC(KVEGamePathStepModel)
};
