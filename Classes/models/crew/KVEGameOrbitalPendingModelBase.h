#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/crew/KVEPendingHandColumns.h"

// One GameOrbitalPending row of the save: the hand of five cards a card-draw
// screen dealt for one star system (map.MapPlanet _id), kept until it expires.
class KVEGameOrbitalPendingModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameOrbitalPendingModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(PlanetId, m_planetId)
    KVE_PENDING_HAND_COLUMNS(KVE_MODEL_INT)
};
