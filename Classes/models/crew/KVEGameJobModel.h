#pragma once

#include "models/crew/KVEGameJobModelBase.h"

// One GameJob row, with the name of the Job row of its type and level that
// the readers of a crew member's jobs join in.
class KVEGameJobModel : public KVEGameJobModelBase {
public:
    SG_CREATE_FUNC(KVEGameJobModel)

    bool init() override;

    KVE_MODEL_TEXT(JobName, m_jobName)
};
