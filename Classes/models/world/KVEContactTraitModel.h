#pragma once

#include "models/world/KVEContactTraitModelBase.h"

// A kind of contact trait; adds nothing to the row.
class KVEContactTraitModel : public KVEContactTraitModelBase {
public:
    SG_CREATE_FUNC(KVEContactTraitModel)
};
