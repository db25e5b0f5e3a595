/*
 * Gives access to a zone's resource values by number instead of by column name. The getter, the
 * adder and the setter all go through resourceMember, which turns an id into a pointer to the
 * matching double, or null when the id is out of range. The range check therefore sits in one
 * place, and each caller has only the null case to handle.
 */
#include "models/world/KVEGameZoneEconModel.h"

// Looks the id up in a static table of member pointers, shared by all objects and bound to this
// one on return. The order of the entries is the id mapping, so moving one makes an id read and
// write another resource's value. The table needs exactly kResourceCount entries: more do not
// compile, and fewer leave null member pointers that the range check lets through.
double* KVEGameZoneEconModel::resourceMember(int resourceId)
{
    // Ids follow the columns but skip created_turn; RareRes12 has none.
    static double KVEGameZoneEconModel::* const kByResource[kResourceCount] = {
        &KVEGameZoneEconModel::m_Biowaste,
        &KVEGameZoneEconModel::m_Scrap,
        &KVEGameZoneEconModel::m_MetalCommon,
        &KVEGameZoneEconModel::m_HydrogenFuel,
        &KVEGameZoneEconModel::m_MethaneFuel,
        &KVEGameZoneEconModel::m_Leather,
        &KVEGameZoneEconModel::m_MetalScarce,
        &KVEGameZoneEconModel::m_OreCommon,
        &KVEGameZoneEconModel::m_SyntheticFood,
        &KVEGameZoneEconModel::m_MetalRare,
        &KVEGameZoneEconModel::m_OreScare,
        &KVEGameZoneEconModel::m_EdiblePlants,
        &KVEGameZoneEconModel::m_FrozenFood,
        &KVEGameZoneEconModel::m_OreRare,
        &KVEGameZoneEconModel::m_Grain,
        &KVEGameZoneEconModel::m_HydrocarbonCrude,
        &KVEGameZoneEconModel::m_RawSpice,
        &KVEGameZoneEconModel::m_AlloyMetalCommon,
        &KVEGameZoneEconModel::m_Fertilizer,
        &KVEGameZoneEconModel::m_Pesticides,
        &KVEGameZoneEconModel::m_Vudka,
        &KVEGameZoneEconModel::m_ReadyToEatRations,
        &KVEGameZoneEconModel::m_RefinedOreCommon,
        &KVEGameZoneEconModel::m_AlloyMetalRare,
        &KVEGameZoneEconModel::m_HydrocarbonFuel,
        &KVEGameZoneEconModel::m_ElectronicComponents,
        &KVEGameZoneEconModel::m_BasicMedicines,
        &KVEGameZoneEconModel::m_RefinedOreScarce,
        &KVEGameZoneEconModel::m_AlloyMetalVeryRare,
        &KVEGameZoneEconModel::m_PolymerIngots,
        &KVEGameZoneEconModel::m_RefinedOreRare,
        &KVEGameZoneEconModel::m_RefinedSpice,
        &KVEGameZoneEconModel::m_WaterFuel,
        &KVEGameZoneEconModel::m_Clothing,
        &KVEGameZoneEconModel::m_NarcoticSpice,
        &KVEGameZoneEconModel::m_LuxuryRations,
        &KVEGameZoneEconModel::m_WaterPurifiers,
        &KVEGameZoneEconModel::m_PersonalWeaponComponents,
        &KVEGameZoneEconModel::m_LuxuryClothing,
        &KVEGameZoneEconModel::m_AdvancedElectronics,
        &KVEGameZoneEconModel::m_Explosives,
        &KVEGameZoneEconModel::m_FighterWeaponComponents,
        &KVEGameZoneEconModel::m_AdvancedMedicines,
        &KVEGameZoneEconModel::m_PowerGenerators,
        &KVEGameZoneEconModel::m_CapitalShipWeaponComponents,
        &KVEGameZoneEconModel::m_GasProcessors,
        &KVEGameZoneEconModel::m_OreExtractors,
        &KVEGameZoneEconModel::m_TerraformingComponents,
        &KVEGameZoneEconModel::m_CropHarvesters,
        &KVEGameZoneEconModel::m_SpiceExtractors,
        &KVEGameZoneEconModel::m_RareRes1,
        &KVEGameZoneEconModel::m_RareRes2,
        &KVEGameZoneEconModel::m_RareRes3,
        &KVEGameZoneEconModel::m_RareRes4,
        &KVEGameZoneEconModel::m_RareRes5,
        &KVEGameZoneEconModel::m_RareRes6,
        &KVEGameZoneEconModel::m_RareRes7,
        &KVEGameZoneEconModel::m_RareRes8,
        &KVEGameZoneEconModel::m_RareRes9,
        &KVEGameZoneEconModel::m_RareRes10,
        &KVEGameZoneEconModel::m_RareRes11,
    };
    // Ids start at 1, so 0 is rejected along with negatives and anything from 62 up.
    if (resourceId < 1 || resourceId > kResourceCount) {
        return nullptr;
    }
    // Id 1 takes entry 0 (m_Biowaste) and id 61 takes entry 60 (m_RareRes11). The pointer leads
    // into this object and must not outlive it.
    return &(this->*kByResource[resourceId - 1]);
}

double KVEGameZoneEconModel::getResourceValue(int resourceId) const
{
    // resourceMember is non-const because the writers need a mutable pointer; the cast is only
    // used to read here. A result of 0.0 can mean a stored zero as well as an unknown id.
    const double* value = const_cast<KVEGameZoneEconModel*>(this)->resourceMember(resourceId);
    return value != nullptr ? *value : 0.0;
}

void KVEGameZoneEconModel::addResourceValue(int resourceId, double amount)
{
    // A negative amount lowers the value, which may pass below zero: 1.5 plus -2.0 stores -0.5.
    if (double* value = resourceMember(resourceId)) {
        *value += amount;
    }
}

void KVEGameZoneEconModel::setResourceValue(int resourceId, double value)
{
    // Replaces the value whatever it was, where addResourceValue builds on it.
    if (double* member = resourceMember(resourceId)) {
        *member = value;
    }
}
