#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The ShipDeckCompartment columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_SHIP_DECK_COMPARTMENT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GameShipId, m_gameShipId, "gameShipId") \
    INT(TmxObjectId, m_tmxObjectId, "tmxObjectId") \
    INT(ShipComponentId, m_shipComponentId, "shipComponentId") \
    INT(ComponentDamage, m_componentDamage, "componentDamage") \
    INT(TypeLocked, m_typeLocked, "typeLocked")

// The columns of one ShipDeckCompartment row of the save: a compartment of a
// ship of the running game with its installed component and that
// component's damage in percent. typeLocked came with the version-2 upgrade,
// so rows of older saves hold NULL there.
class KVEShipDeckCompartmentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipDeckCompartmentModelBase)

    // Starts every column at 0.
    virtual bool init();

    KVE_SHIP_DECK_COMPARTMENT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
