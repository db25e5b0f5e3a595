#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one GameShip row of the save: a ship of the running game,
// the player's fleet (shipPlayerId -1) or an enemy made for a combat.
class KVEGameShipModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameShipModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(DisplayName, m_displayName)
    KVE_MODEL_INT(ShipTypeId, m_shipTypeId)
    KVE_MODEL_INT(DestTileX, m_destTileX)
    KVE_MODEL_INT(DestTileY, m_destTileY)
    KVE_MODEL_INT(ShipPlayerId, m_shipPlayerId)
    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
    KVE_MODEL_INT(FacingDir, m_facingDir)
    KVE_MODEL_INT(Hull, m_hull)
    KVE_MODEL_INT(Fuel, m_fuel)
    KVE_MODEL_INT(HullMax, m_hullMax)
    KVE_MODEL_INT(FuelMax, m_fuelMax)
    KVE_MODEL_INT(Active, m_active)
    KVE_MODEL_INT(MapZoneId, m_mapZoneId)
    KVE_MODEL_INT(ShipSkinId, m_shipSkinId)
    KVE_MODEL_INT(ReadyTurn, m_readyTurn)
    KVE_MODEL_INT(FactionId, m_factionId)
    // Added to older saves by the version-4 upgrade; nothing reads or writes it.
    KVE_MODEL_INT(ShipMaintenance, m_shipMaintenance)
};
