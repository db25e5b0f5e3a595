#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The ShipType columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_SHIP_TYPE_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    TEXT(ShipTypeName, m_shipTypeName, "shipTypeName") \
    TEXT(ShipTypeTagline, m_shipTypeTagline, "shipTypeTagline") \
    TEXT(ShipTypeDesc, m_shipTypeDesc, "shipTypeDesc") \
    INT(StartShipCost, m_startShipCost, "startShipCost") \
    INT(ShipCost, m_shipCost, "shipCost") \
    TEXT(SkeletonDataFile, m_skeletonDataFile, "skeletonDataFile") \
    TEXT(AtlasFile, m_atlasFile, "atlasFile") \
    TEXT(SkinName, m_skinName, "skinName") \
    TEXT(SkinGroup, m_skinGroup, "skinGroup") \
    INT(HullPoints, m_hullPoints, "hullPoints") \
    INT(BaseArmor, m_baseArmor, "baseArmor") \
    INT(BaseDeflection, m_baseDeflection, "baseDeflection") \
    INT(BaseMass, m_baseMass, "baseMass") \
    INT(BaseFuel, m_baseFuel, "baseFuel") \
    INT(MaxOfficer, m_maxOfficer, "maxOfficer") \
    INT(MaxLifeSupport, m_maxLifeSupport, "maxLifeSupport") \
    INT(MaxCraft, m_maxCraft, "maxCraft") \
    INT(MaxCraftDefense, m_maxCraftDefense, "maxCraftDefense") \
    INT(StartingShip, m_startingShip, "startingShip") \
    INT(FactionId, m_factionId, "factionId") \
    INT(GameState, m_gameState, "gameState") \
    INT(UnlockId, m_unlockId, "unlockId") \
    INT(SmallSlots, m_smallSlots, "smallSlots") \
    INT(MediumSlots, m_mediumSlots, "mediumSlots") \
    INT(LargeSlots, m_largeSlots, "largeSlots")

// The columns of one ShipType row of the static data: a hull design.
class KVEShipTypeModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipTypeModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_SHIP_TYPE_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
