#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one ShipType row of the static data: a hull design.
class KVEShipTypeModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipTypeModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(ShipTypeName, m_shipTypeName)
    KVE_MODEL_TEXT(ShipTypeTagline, m_shipTypeTagline)
    KVE_MODEL_TEXT(ShipTypeDesc, m_shipTypeDesc)
    KVE_MODEL_INT(StartShipCost, m_startShipCost)
    KVE_MODEL_INT(ShipCost, m_shipCost)
    KVE_MODEL_TEXT(SkeletonDataFile, m_skeletonDataFile)
    KVE_MODEL_TEXT(AtlasFile, m_atlasFile)
    KVE_MODEL_TEXT(SkinName, m_skinName)
    KVE_MODEL_TEXT(SkinGroup, m_skinGroup)
    KVE_MODEL_INT(HullPoints, m_hullPoints)
    KVE_MODEL_INT(BaseArmor, m_baseArmor)
    KVE_MODEL_INT(BaseDeflection, m_baseDeflection)
    KVE_MODEL_INT(BaseMass, m_baseMass)
    KVE_MODEL_INT(BaseFuel, m_baseFuel)
    KVE_MODEL_INT(MaxOfficer, m_maxOfficer)
    KVE_MODEL_INT(MaxLifeSupport, m_maxLifeSupport)
    KVE_MODEL_INT(MaxCraft, m_maxCraft)
    KVE_MODEL_INT(MaxCraftDefense, m_maxCraftDefense)
    KVE_MODEL_INT(StartingShip, m_startingShip)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(GameState, m_gameState)
    KVE_MODEL_INT(UnlockId, m_unlockId)
    KVE_MODEL_INT(SmallSlots, m_smallSlots)
    KVE_MODEL_INT(MediumSlots, m_mediumSlots)
    KVE_MODEL_INT(LargeSlots, m_largeSlots)
};
