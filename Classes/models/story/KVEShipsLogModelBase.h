#pragma once

#include "models/story/KVECaptainsLogModelBase.h"

// An event entry's stored-log columns; no table holds it.
class KVEShipsLogModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipsLogModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_CAPTAINS_LOG_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
