#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameBlock row of the save: a story block due from a turn on, in one region (-1: in every region).
class KVEGameBlockModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameBlockModel)

    // Starts every column at 0, 0.0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(RegionId, m_regionId)
    KVE_MODEL_INT(BlockId, m_blockId)
    KVE_MODEL_INT(Turn, m_turn)
};
