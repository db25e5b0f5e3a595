#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The ShipEngine columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_SHIP_ENGINE_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(ActionPoints, m_actionPoints, "actionPoints") \
    INT(MoveCost, m_moveCost, "moveCost") \
    INT(ShipSpeed, m_shipSpeed, "shipSpeed") \
    INT(ShipAgile, m_shipAgile, "shipAgile") \
    INT(MapFuelCost, m_mapFuelCost, "mapFuelCost") \
    INT(CombatFuelCost, m_combatFuelCost, "combatFuelCost") \
    INT(DesignMass, m_designMass, "designMass") \
    INT(SafetyRating, m_safetyRating, "safetyRating") \
    TEXT(PngPath, m_pngPath, "pngPath") \
    TEXT(Description, m_description, "description") \
    TEXT(Name, m_name, "name")

// The columns of one ShipEngine row of the static data: a drive.
class KVEShipEngineModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipEngineModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_SHIP_ENGINE_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
