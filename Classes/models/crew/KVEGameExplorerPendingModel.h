#pragma once

#include "models/crew/KVEGameExplorerPendingModelBase.h"

// One GameExplorerPending row; adds nothing to the row.
class KVEGameExplorerPendingModel : public KVEGameExplorerPendingModelBase {
public:
    SG_CREATE_FUNC(KVEGameExplorerPendingModel)
};
