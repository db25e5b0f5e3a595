#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one ShipDataCompartment row of the static data: a
// compartment of a ship type's deck plan and the component a new ship of that
// type gets there.
class KVEShipDataCompartmentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipDataCompartmentModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(ShipId, m_shipId)
    KVE_MODEL_INT(TmxId, m_tmxId)
    KVE_MODEL_INT(Size, m_size)
    KVE_MODEL_INT(ComponentType, m_componentType)
    KVE_MODEL_INT(DefaultComponent, m_defaultComponent)
    KVE_MODEL_INT(TypeLocked, m_typeLocked)
};
