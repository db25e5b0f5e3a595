#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one ShipDeckCompartment row of the save: a compartment of a
// ship of the running game with its installed component and that
// component's damage in percent. typeLocked came with the version-2 upgrade,
// so rows of older saves hold NULL there.
class KVEShipDeckCompartmentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipDeckCompartmentModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(GameShipId, m_gameShipId)
    KVE_MODEL_INT(TmxObjectId, m_tmxObjectId)
    KVE_MODEL_INT(ShipComponentId, m_shipComponentId)
    KVE_MODEL_INT(ComponentDamage, m_componentDamage)
    KVE_MODEL_INT(TypeLocked, m_typeLocked)
};
