#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The GameShip columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_GAME_SHIP_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    TEXT(DisplayName, m_displayName, "displayName") \
    INT(ShipTypeId, m_shipTypeId, "shipTypeId") \
    INT(DestTileX, m_destTileX, "destTileX") \
    INT(DestTileY, m_destTileY, "destTileY") \
    INT(ShipPlayerId, m_shipPlayerId, "shipPlayerId") \
    INT(TileX, m_tileX, "tileX") \
    INT(TileY, m_tileY, "tileY") \
    INT(FacingDir, m_facingDir, "facingDir") \
    INT(Hull, m_hull, "hull") \
    INT(Fuel, m_fuel, "fuel") \
    INT(HullMax, m_hullMax, "hullMax") \
    INT(FuelMax, m_fuelMax, "fuelMax") \
    INT(Active, m_active, "active") \
    INT(MapZoneId, m_mapZoneId, "mapZoneId") \
    INT(ShipSkinId, m_shipSkinId, "shipSkinId") \
    INT(ReadyTurn, m_readyTurn, "readyTurn") \
    INT(FactionId, m_factionId, "factionId")

// The columns of one GameShip row of the save: a ship of the running game,
// the player's fleet (shipPlayerId -1) or an enemy made for a combat.
class KVEGameShipModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameShipModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_SHIP_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
    // Added to older saves by the version-4 upgrade; nothing reads or writes it.
    KVE_MODEL_INT(ShipMaintenance, m_shipMaintenance)
};
