#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in class order: KVE_GAME_ZONE_ECON_COLUMNS(INT, REAL) expands
// INT(Name, member) or REAL(Name, member) once per column. The resource
// values run Biowaste (resource 1) to RareRes9 (59), then created_turn, then
// RareRes10 (60), RareRes11 (61) and RareRes12, which no resource reaches.
// OreScare is so spelled in the table.
#define KVE_GAME_ZONE_ECON_COLUMNS(INT, REAL) \
    INT(Id, m_id) \
    INT(MapZoneId, m_mapZoneId) \
    REAL(Biowaste, m_Biowaste) \
    REAL(Scrap, m_Scrap) \
    REAL(MetalCommon, m_MetalCommon) \
    REAL(HydrogenFuel, m_HydrogenFuel) \
    REAL(MethaneFuel, m_MethaneFuel) \
    REAL(Leather, m_Leather) \
    REAL(MetalScarce, m_MetalScarce) \
    REAL(OreCommon, m_OreCommon) \
    REAL(SyntheticFood, m_SyntheticFood) \
    REAL(MetalRare, m_MetalRare) \
    REAL(OreScare, m_OreScare) \
    REAL(EdiblePlants, m_EdiblePlants) \
    REAL(FrozenFood, m_FrozenFood) \
    REAL(OreRare, m_OreRare) \
    REAL(Grain, m_Grain) \
    REAL(HydrocarbonCrude, m_HydrocarbonCrude) \
    REAL(RawSpice, m_RawSpice) \
    REAL(AlloyMetalCommon, m_AlloyMetalCommon) \
    REAL(Fertilizer, m_Fertilizer) \
    REAL(Pesticides, m_Pesticides) \
    REAL(Vudka, m_Vudka) \
    REAL(ReadyToEatRations, m_ReadyToEatRations) \
    REAL(RefinedOreCommon, m_RefinedOreCommon) \
    REAL(AlloyMetalRare, m_AlloyMetalRare) \
    REAL(HydrocarbonFuel, m_HydrocarbonFuel) \
    REAL(ElectronicComponents, m_ElectronicComponents) \
    REAL(BasicMedicines, m_BasicMedicines) \
    REAL(RefinedOreScarce, m_RefinedOreScarce) \
    REAL(AlloyMetalVeryRare, m_AlloyMetalVeryRare) \
    REAL(PolymerIngots, m_PolymerIngots) \
    REAL(RefinedOreRare, m_RefinedOreRare) \
    REAL(RefinedSpice, m_RefinedSpice) \
    REAL(WaterFuel, m_WaterFuel) \
    REAL(Clothing, m_Clothing) \
    REAL(NarcoticSpice, m_NarcoticSpice) \
    REAL(LuxuryRations, m_LuxuryRations) \
    REAL(WaterPurifiers, m_WaterPurifiers) \
    REAL(PersonalWeaponComponents, m_PersonalWeaponComponents) \
    REAL(LuxuryClothing, m_LuxuryClothing) \
    REAL(AdvancedElectronics, m_AdvancedElectronics) \
    REAL(Explosives, m_Explosives) \
    REAL(FighterWeaponComponents, m_FighterWeaponComponents) \
    REAL(AdvancedMedicines, m_AdvancedMedicines) \
    REAL(PowerGenerators, m_PowerGenerators) \
    REAL(CapitalShipWeaponComponents, m_CapitalShipWeaponComponents) \
    REAL(GasProcessors, m_GasProcessors) \
    REAL(OreExtractors, m_OreExtractors) \
    REAL(TerraformingComponents, m_TerraformingComponents) \
    REAL(CropHarvesters, m_CropHarvesters) \
    REAL(SpiceExtractors, m_SpiceExtractors) \
    REAL(RareRes1, m_RareRes1) \
    REAL(RareRes2, m_RareRes2) \
    REAL(RareRes3, m_RareRes3) \
    REAL(RareRes4, m_RareRes4) \
    REAL(RareRes5, m_RareRes5) \
    REAL(RareRes6, m_RareRes6) \
    REAL(RareRes7, m_RareRes7) \
    REAL(RareRes8, m_RareRes8) \
    REAL(RareRes9, m_RareRes9) \
    INT(Created_turn, m_created_turn) \
    REAL(RareRes10, m_RareRes10) \
    REAL(RareRes11, m_RareRes11) \
    REAL(RareRes12, m_RareRes12)

// One GameZoneEcon row of the save: a landing zone's economy value for each
// trade resource, from which the price rules make buy and sell multipliers.
class KVEGameZoneEconModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameZoneEconModelBase)

    // Starts every column at 0 or 0.0.
    virtual bool init();

    KVE_GAME_ZONE_ECON_COLUMNS(KVE_MODEL_INT, KVE_MODEL_REAL)
};
