#pragma once

#include "models/profile/KVETemplateModelBase.h"

// One captain template; adds nothing to the row.
class KVETemplateModel : public KVETemplateModelBase {
public:
    SG_CREATE_FUNC(KVETemplateModel)
};
