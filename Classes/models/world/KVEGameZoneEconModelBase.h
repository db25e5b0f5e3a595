#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns in class order: KVE_GAME_ZONE_ECON_COLUMNS(INT, REAL) expands
// INT(Name, member, "column") or REAL(Name, member, "column") once per column. The resource
// values run Biowaste (resource 1) to RareRes9 (59), then created_turn, then
// RareRes10 (60), RareRes11 (61) and RareRes12, which no resource reaches.
// OreScare is so spelled in the table.
#define KVE_GAME_ZONE_ECON_COLUMNS(INT, REAL) \
    INT(Id, m_id, "_id") \
    INT(MapZoneId, m_mapZoneId, "mapZoneId") \
    REAL(Biowaste, m_Biowaste, "Biowaste") \
    REAL(Scrap, m_Scrap, "Scrap") \
    REAL(MetalCommon, m_MetalCommon, "MetalCommon") \
    REAL(HydrogenFuel, m_HydrogenFuel, "HydrogenFuel") \
    REAL(MethaneFuel, m_MethaneFuel, "MethaneFuel") \
    REAL(Leather, m_Leather, "Leather") \
    REAL(MetalScarce, m_MetalScarce, "MetalScarce") \
    REAL(OreCommon, m_OreCommon, "OreCommon") \
    REAL(SyntheticFood, m_SyntheticFood, "SyntheticFood") \
    REAL(MetalRare, m_MetalRare, "MetalRare") \
    REAL(OreScare, m_OreScare, "OreScare") \
    REAL(EdiblePlants, m_EdiblePlants, "EdiblePlants") \
    REAL(FrozenFood, m_FrozenFood, "FrozenFood") \
    REAL(OreRare, m_OreRare, "OreRare") \
    REAL(Grain, m_Grain, "Grain") \
    REAL(HydrocarbonCrude, m_HydrocarbonCrude, "HydrocarbonCrude") \
    REAL(RawSpice, m_RawSpice, "RawSpice") \
    REAL(AlloyMetalCommon, m_AlloyMetalCommon, "AlloyMetalCommon") \
    REAL(Fertilizer, m_Fertilizer, "Fertilizer") \
    REAL(Pesticides, m_Pesticides, "Pesticides") \
    REAL(Vudka, m_Vudka, "Vudka") \
    REAL(ReadyToEatRations, m_ReadyToEatRations, "ReadyToEatRations") \
    REAL(RefinedOreCommon, m_RefinedOreCommon, "RefinedOreCommon") \
    REAL(AlloyMetalRare, m_AlloyMetalRare, "AlloyMetalRare") \
    REAL(HydrocarbonFuel, m_HydrocarbonFuel, "HydrocarbonFuel") \
    REAL(ElectronicComponents, m_ElectronicComponents, "ElectronicComponents") \
    REAL(BasicMedicines, m_BasicMedicines, "BasicMedicines") \
    REAL(RefinedOreScarce, m_RefinedOreScarce, "RefinedOreScarce") \
    REAL(AlloyMetalVeryRare, m_AlloyMetalVeryRare, "AlloyMetalVeryRare") \
    REAL(PolymerIngots, m_PolymerIngots, "PolymerIngots") \
    REAL(RefinedOreRare, m_RefinedOreRare, "RefinedOreRare") \
    REAL(RefinedSpice, m_RefinedSpice, "RefinedSpice") \
    REAL(WaterFuel, m_WaterFuel, "WaterFuel") \
    REAL(Clothing, m_Clothing, "Clothing") \
    REAL(NarcoticSpice, m_NarcoticSpice, "NarcoticSpice") \
    REAL(LuxuryRations, m_LuxuryRations, "LuxuryRations") \
    REAL(WaterPurifiers, m_WaterPurifiers, "WaterPurifiers") \
    REAL(PersonalWeaponComponents, m_PersonalWeaponComponents, "PersonalWeaponComponents") \
    REAL(LuxuryClothing, m_LuxuryClothing, "LuxuryClothing") \
    REAL(AdvancedElectronics, m_AdvancedElectronics, "AdvancedElectronics") \
    REAL(Explosives, m_Explosives, "Explosives") \
    REAL(FighterWeaponComponents, m_FighterWeaponComponents, "FighterWeaponComponents") \
    REAL(AdvancedMedicines, m_AdvancedMedicines, "AdvancedMedicines") \
    REAL(PowerGenerators, m_PowerGenerators, "PowerGenerators") \
    REAL(CapitalShipWeaponComponents, m_CapitalShipWeaponComponents, "CapitalShipWeaponComponents") \
    REAL(GasProcessors, m_GasProcessors, "GasProcessors") \
    REAL(OreExtractors, m_OreExtractors, "OreExtractors") \
    REAL(TerraformingComponents, m_TerraformingComponents, "TerraformingComponents") \
    REAL(CropHarvesters, m_CropHarvesters, "CropHarvesters") \
    REAL(SpiceExtractors, m_SpiceExtractors, "SpiceExtractors") \
    REAL(RareRes1, m_RareRes1, "RareRes1") \
    REAL(RareRes2, m_RareRes2, "RareRes2") \
    REAL(RareRes3, m_RareRes3, "RareRes3") \
    REAL(RareRes4, m_RareRes4, "RareRes4") \
    REAL(RareRes5, m_RareRes5, "RareRes5") \
    REAL(RareRes6, m_RareRes6, "RareRes6") \
    REAL(RareRes7, m_RareRes7, "RareRes7") \
    REAL(RareRes8, m_RareRes8, "RareRes8") \
    REAL(RareRes9, m_RareRes9, "RareRes9") \
    INT(Created_turn, m_created_turn, "created_turn") \
    REAL(RareRes10, m_RareRes10, "RareRes10") \
    REAL(RareRes11, m_RareRes11, "RareRes11") \
    REAL(RareRes12, m_RareRes12, "RareRes12")

// One GameZoneEcon row of the save: a landing zone's economy value for each
// trade resource, from which the price rules make buy and sell multipliers.
class KVEGameZoneEconModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameZoneEconModelBase)

    // Starts every column at 0 or 0.0.
    virtual bool init();

    KVE_GAME_ZONE_ECON_COLUMNS(KVE_MODEL_INT, KVE_MODEL_REAL)
};
