#pragma once

#include "models/crew/KVEGameTalentModelBase.h"

// One GameTalent row, as the talent writes take it; adds nothing to the row.
class KVEGameTalentModel : public KVEGameTalentModelBase {
public:
    SG_CREATE_FUNC(KVEGameTalentModel)
};
