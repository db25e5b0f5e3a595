#pragma once

#include "models/ship/KVEGameShipModelBase.h"

// One ship of the running game.
class KVEGameShipModel : public KVEGameShipModelBase {
public:
    SG_CREATE_FUNC(KVEGameShipModel)

    // Burns fuel, never below empty. A negative amount refuels without a cap.
    // Changes only this object: the caller writes the ship back.
    void reduceFuel(int amount);
    // Takes damage off the hull, never below 0. Changes only this object.
    void reduceHull(int amount);
    // Repairs the hull by the amount, never past hullMax; a hull already
    // past its maximum is left as it is.
    void addHull(int amount);
};
