#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The ShipDataCompartment columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_SHIP_DATA_COMPARTMENT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(ShipId, m_shipId, "shipId") \
    INT(TmxId, m_tmxId, "tmxId") \
    INT(Size, m_size, "size") \
    INT(ComponentType, m_componentType, "componentType") \
    INT(DefaultComponent, m_defaultComponent, "defaultComponent") \
    INT(TypeLocked, m_typeLocked, "typeLocked")

// The columns of one ShipDataCompartment row of the static data: a
// compartment of a ship type's deck plan and the component a new ship of that
// type gets there.
class KVEShipDataCompartmentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipDataCompartmentModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_SHIP_DATA_COMPARTMENT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
