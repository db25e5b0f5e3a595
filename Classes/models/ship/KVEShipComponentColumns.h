#pragma once

#include "models/KVEModelColumns.h"

// The columns of a ShipComponent row after its _id, in table order, for the
// models that carry them: KVE_SHIP_COMPONENT_COLUMNS(INT, TEXT) expands
// INT(Name, member, "column") or TEXT(Name, member, "column") once per
// column, e.g. with KVE_MODEL_INT and KVE_MODEL_TEXT to declare the accessors.
#define KVE_SHIP_COMPONENT_COLUMNS(INT, TEXT) \
    KVE_SHIP_COMPONENT_FITTING_COLUMNS(INT, TEXT) \
    KVE_SHIP_COMPONENT_PURCHASE_COLUMNS(INT, TEXT)

// componentSize to gameState: what a compartment read joins in from the
// installed component.
#define KVE_SHIP_COMPONENT_FITTING_COLUMNS(INT, TEXT) \
    INT(ComponentSize, m_componentSize, "componentSize") \
    INT(ComponentType, m_componentType, "componentType") \
    TEXT(ComponentName, m_componentName, "componentName") \
    TEXT(ComponentDesc, m_componentDesc, "componentDesc") \
    TEXT(ComponentPng, m_componentPng, "componentPng") \
    INT(ComponentLevel, m_componentLevel, "componentLevel") \
    INT(ShipWeaponId, m_shipWeaponId, "shipWeaponId") \
    INT(SkPilot, m_skPilot, "skPilot") \
    INT(SkShipOps, m_skShipOps, "skShipOps") \
    INT(SkGunnery, m_skGunnery, "skGunnery") \
    INT(SkElectronics, m_skElectronics, "skElectronics") \
    INT(SkNavigation, m_skNavigation, "skNavigation") \
    INT(SkExplorer, m_skExplorer, "skExplorer") \
    INT(HoldsCargo, m_holdsCargo, "holdsCargo") \
    INT(HoldsCrew, m_holdsCrew, "holdsCrew") \
    INT(HoldsOfficer, m_holdsOfficer, "holdsOfficer") \
    INT(JumpCost, m_jumpCost, "jumpCost") \
    INT(ArmorBonus, m_armorBonus, "armorBonus") \
    INT(FuelBonus, m_fuelBonus, "fuelBonus") \
    INT(HoldsGuest, m_holdsGuest, "holdsGuest") \
    INT(HoldsPrisoner, m_holdsPrisoner, "holdsPrisoner") \
    INT(HoldsCraft, m_holdsCraft, "holdsCraft") \
    INT(MedicalRating, m_medicalRating, "medicalRating") \
    INT(ShipEffectId, m_shipEffectId, "shipEffectId") \
    INT(DeflectionBonus, m_deflectionBonus, "deflectionBonus") \
    INT(Mass, m_mass, "mass") \
    INT(ShipEngineId, m_shipEngineId, "shipEngineId") \
    INT(DriveMass, m_driveMass, "driveMass") \
    INT(InstallCost, m_installCost, "installCost") \
    INT(InstallValue, m_installValue, "installValue") \
    INT(InstallTime, m_installTime, "installTime") \
    INT(SubType, m_subType, "subType") \
    INT(Signature, m_signature, "signature") \
    INT(SortPriority, m_sortPriority, "sortPriority") \
    INT(FactionId, m_factionId, "factionId") \
    INT(GameState, m_gameState, "gameState")

// minEcon to unlockId: the zone ratings and unlock that buying the component
// needs; only the catalogue reads them.
#define KVE_SHIP_COMPONENT_PURCHASE_COLUMNS(INT, TEXT) \
    INT(MinEcon, m_minEcon, "minEcon") \
    INT(MinMil, m_minMil, "minMil") \
    INT(MinZuza, m_minZuza, "minZuza") \
    INT(UnlockId, m_unlockId, "unlockId")
