/*
 * Puts a ship-component record into its blank state, with integers at 0 and texts empty.
 */
#include "models/KVEShipComponentModelBase.h"

// The members already start at these values, so the assignments matter when init() runs over a
// record that has been filled or summed into. A column added to the header needs a line here too,
// or its old value survives.
bool KVEShipComponentModelBase::init()
{
    m_id = 0;
    m_componentSize = 0;
    m_componentType = 0;
    m_componentName = "";
    m_componentDesc = "";
    m_componentPng = "";
    m_componentLevel = 0;
    m_shipWeaponId = 0;
    m_skPilot = 0;
    m_skShipOps = 0;
    m_skGunnery = 0;
    m_skElectronics = 0;
    m_skNavigation = 0;
    m_skExplorer = 0;
    m_holdsCargo = 0;
    m_holdsCrew = 0;
    m_holdsOfficer = 0;
    m_jumpCost = 0;
    m_armorBonus = 0;
    m_fuelBonus = 0;
    m_holdsGuest = 0;
    m_holdsPrisoner = 0;
    m_holdsCraft = 0;
    m_medicalRating = 0;
    m_shipEffectId = 0;
    m_deflectionBonus = 0;
    m_mass = 0;
    m_shipEngineId = 0;
    m_driveMass = 0;
    m_installCost = 0;
    m_installValue = 0;
    m_installTime = 0;
    m_subType = 0;
    m_signature = 0;
    m_sortPriority = 0;
    m_factionId = 0;
    m_gameState = 0;
    m_minEcon = 0;
    m_minMil = 0;
    m_minZuza = 0;
    m_unlockId = 0;
    return true;
}
