#pragma once

#include "models/world/KVEGameContactLinkModelBase.h"

// A link between two contacts; adds nothing to the row.
class KVEGameContactLinkModel : public KVEGameContactLinkModelBase {
public:
    SG_CREATE_FUNC(KVEGameContactLinkModel)
};
