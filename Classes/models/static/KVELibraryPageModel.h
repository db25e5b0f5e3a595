#pragma once

#include "models/static/KVELibraryPageModelBase.h"

// One page of the lore library; adds nothing to the row.
class KVELibraryPageModel : public KVELibraryPageModelBase {
public:
    SG_CREATE_FUNC(KVELibraryPageModel)
};
