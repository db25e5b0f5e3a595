#include "models/ship/KVEShipTypeModelBase.h"

bool KVEShipTypeModelBase::init()
{
    m_id = 0;
    m_shipTypeName = "";
    m_shipTypeTagline = "";
    m_shipTypeDesc = "";
    m_startShipCost = 0;
    m_shipCost = 0;
    m_skeletonDataFile = "";
    m_atlasFile = "";
    m_skinName = "";
    m_skinGroup = "";
    m_hullPoints = 0;
    m_baseArmor = 0;
    m_baseDeflection = 0;
    m_baseMass = 0;
    m_baseFuel = 0;
    m_maxOfficer = 0;
    m_maxLifeSupport = 0;
    m_maxCraft = 0;
    m_maxCraftDefense = 0;
    m_startingShip = 0;
    m_factionId = 0;
    m_gameState = 0;
    m_unlockId = 0;
    m_smallSlots = 0;
    m_mediumSlots = 0;
    m_largeSlots = 0;
    return true;
}
