#pragma once

#include "models/world/KVERumorQuadrantModelBase.h"

// The columns that joined readers add, in member order.
#define KVE_RUMOR_QUADRANT_JOINED(TEXT) \
    TEXT(Name, m_name)

// A quadrant rumour with the quadrant's name where the reader joins it.
class KVERumorQuadrantModel : public KVERumorQuadrantModelBase {
public:
    SG_CREATE_FUNC(KVERumorQuadrantModel)

    bool init() override;

    KVE_RUMOR_QUADRANT_JOINED(KVE_MODEL_TEXT)
};
