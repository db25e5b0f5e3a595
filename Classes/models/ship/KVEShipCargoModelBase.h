#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The ShipCargo columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_SHIP_CARGO_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameShipId, m_gameShipId, "gameShipId") \
    INT(CargoTypeId, m_cargoTypeId, "cargoTypeId") \
    INT(CargoFactionId, m_cargoFactionId, "cargoFactionId") \
    INT(CargoCount, m_cargoCount, "cargoCount") \
    INT(CargoCost, m_cargoCost, "cargoCost")

// The columns of one ShipCargo row of the save: a batch of one trade
// resource from one faction of origin in a ship's hold, with the total price
// paid for its units.
class KVEShipCargoModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipCargoModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_SHIP_CARGO_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
