#pragma once

#include "models/story/KVEBlock2ModelBase.h"

// One story block as the story engine handles it; adds nothing to the row.
class KVEBlock2Model : public KVEBlock2ModelBase {
public:
    SG_CREATE_FUNC(KVEBlock2Model)
};
