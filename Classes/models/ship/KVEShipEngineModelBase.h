#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one ShipEngine row of the static data: a drive.
class KVEShipEngineModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipEngineModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(ActionPoints, m_actionPoints)
    KVE_MODEL_INT(MoveCost, m_moveCost)
    KVE_MODEL_INT(ShipSpeed, m_shipSpeed)
    KVE_MODEL_INT(ShipAgile, m_shipAgile)
    KVE_MODEL_INT(MapFuelCost, m_mapFuelCost)
    KVE_MODEL_INT(CombatFuelCost, m_combatFuelCost)
    KVE_MODEL_INT(DesignMass, m_designMass)
    KVE_MODEL_INT(SafetyRating, m_safetyRating)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(Description, m_description)
    KVE_MODEL_TEXT(Name, m_name)
};
