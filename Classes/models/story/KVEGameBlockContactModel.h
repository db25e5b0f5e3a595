#pragma once

#include "models/story/KVEGameBlockContactModelBase.h"

// The row as the story engine reads it; adds nothing.
class KVEGameBlockContactModel : public KVEGameBlockContactModelBase {
public:
    SG_CREATE_FUNC(KVEGameBlockContactModel)
};
