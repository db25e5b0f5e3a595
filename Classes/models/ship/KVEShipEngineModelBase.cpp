#include "models/ship/KVEShipEngineModelBase.h"

bool KVEShipEngineModelBase::init()
{
    m_id = 0;
    m_actionPoints = 0;
    m_moveCost = 0;
    m_shipSpeed = 0;
    m_shipAgile = 0;
    m_mapFuelCost = 0;
    m_combatFuelCost = 0;
    m_designMass = 0;
    m_safetyRating = 0;
    m_pngPath = "";
    m_description = "";
    m_name = "";
    return true;
}
