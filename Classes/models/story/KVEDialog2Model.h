#pragma once

#include "models/story/KVEDialog2ModelBase.h"

// The row as the story engine reads it; adds nothing.
class KVEDialog2Model : public KVEDialog2ModelBase {
public:
    SG_CREATE_FUNC(KVEDialog2Model)
};
