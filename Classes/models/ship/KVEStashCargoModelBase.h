#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The StashCargo columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_STASH_CARGO_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(MapZoneId, m_mapZoneId, "mapZoneId") \
    INT(CargoTypeId, m_cargoTypeId, "cargoTypeId") \
    INT(CargoFactionId, m_cargoFactionId, "cargoFactionId") \
    INT(CargoCount, m_cargoCount, "cargoCount") \
    INT(CargoCost, m_cargoCost, "cargoCost") \
    INT(CreatedTurn, m_createdTurn, "createdTurn")

// The columns of one StashCargo row of the save: a batch of cargo hidden in
// a landing zone.
class KVEStashCargoModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEStashCargoModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_STASH_CARGO_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
