#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one GameKnownPlanet row of the save: a planet the captain has reached.
class KVEGameKnownPlanetModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameKnownPlanetModelBase)

    // Starts every column at its start value (0 or "" unless noted).
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(PlanetId, m_planetId)
    KVE_MODEL_INT(TurnCreated, m_turnCreated)
};
