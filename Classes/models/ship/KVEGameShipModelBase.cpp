#include "models/ship/KVEGameShipModelBase.h"

bool KVEGameShipModelBase::init()
{
    m_id = 0;
    m_displayName = "";
    m_shipTypeId = 0;
    m_destTileX = 0;
    m_destTileY = 0;
    m_shipPlayerId = 0;
    m_tileX = 0;
    m_tileY = 0;
    m_facingDir = 0;
    m_hull = 0;
    m_fuel = 0;
    m_hullMax = 0;
    m_fuelMax = 0;
    m_active = 0;
    m_mapZoneId = 0;
    m_shipSkinId = 0;
    m_readyTurn = 0;
    m_factionId = 0;
    m_shipMaintenance = 0;
    return true;
}
