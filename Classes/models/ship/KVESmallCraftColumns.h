#pragma once

#include "models/KVEModelColumns.h"

// The columns of a SmallCraft row after its _id, in table order, for the
// models that carry them (a craft type, and an owned craft joined with its
// type): INT(Name, member, "column") or TEXT(Name, member, "column") once per
// column.
#define KVE_SMALL_CRAFT_COLUMNS(INT, TEXT) \
    INT(MaxHull, m_maxHull, "maxHull") \
    INT(Cost, m_cost, "cost") \
    INT(CraftTypeId, m_craftTypeId, "craftTypeId") \
    INT(ShipWeaponId, m_shipWeaponId, "shipWeaponId") \
    INT(CraftArmor, m_craftArmor, "craftArmor") \
    INT(CraftDeflection, m_craftDeflection, "craftDeflection") \
    INT(LaunchFuelCost, m_launchFuelCost, "launchFuelCost") \
    INT(SkPilot, m_skPilot, "skPilot") \
    INT(SkElectronics, m_skElectronics, "skElectronics") \
    INT(SkGunnery, m_skGunnery, "skGunnery") \
    INT(BaseActionPoints, m_baseActionPoints, "baseActionPoints") \
    INT(CraftAgile, m_craftAgile, "craftAgile") \
    INT(CraftSpeed, m_craftSpeed, "craftSpeed") \
    INT(RepairCost, m_repairCost, "repairCost") \
    INT(MaintCost, m_maintCost, "maintCost") \
    INT(BaseToHitShip, m_baseToHitShip, "baseToHitShip") \
    INT(BaseToHitCraft, m_baseToHitCraft, "baseToHitCraft") \
    INT(BaseToDodgeHit, m_baseToDodgeHit, "baseToDodgeHit") \
    INT(FactionId, m_factionId, "factionId") \
    INT(GameState, m_gameState, "gameState") \
    INT(MinRank, m_minRank, "minRank") \
    INT(MinEcon, m_minEcon, "minEcon") \
    INT(MinMil, m_minMil, "minMil") \
    INT(MinZuza, m_minZuza, "minZuza") \
    INT(UnlockId, m_unlockId, "unlockId") \
    INT(Level, m_level, "level") \
    TEXT(SkeletonDataFile, m_skeletonDataFile, "skeletonDataFile") \
    TEXT(AtlasFile, m_atlasFile, "atlasFile") \
    TEXT(SkinName, m_skinName, "skinName") \
    TEXT(PngPath, m_pngPath, "pngPath") \
    TEXT(Description, m_description, "description") \
    TEXT(CraftName, m_craftName, "craftName")
