#pragma once

#include <string>

#include "models/world/KVEMapPlanetModelBase.h"

// A planet of the galaxy, with its tile in the region map when a reader joins it.
class KVEMapPlanetModel : public KVEMapPlanetModelBase {
public:
    SG_CREATE_FUNC(KVEMapPlanetModel)

    bool init() override;

    // The stored name, except that one old spelling reads as its current form.
    std::string getName() const override;

    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
    // Above 0 when the ship has visited the system before.
    KVE_MODEL_INT(PlanetValue, m_planetValue)
};
