#pragma once

#include "models/KVEModelColumns.h"

// The columns of a ShipComponent row after its _id, in table order, for the
// models that carry them: KVE_SHIP_COMPONENT_COLUMNS(INT, TEXT) expands
// INT(Name, member) or TEXT(Name, member) once per column, e.g. with
// KVE_MODEL_INT and KVE_MODEL_TEXT to declare the accessors.
#define KVE_SHIP_COMPONENT_COLUMNS(INT, TEXT) \
    INT(ComponentSize, m_componentSize) \
    INT(ComponentType, m_componentType) \
    TEXT(ComponentName, m_componentName) \
    TEXT(ComponentDesc, m_componentDesc) \
    TEXT(ComponentPng, m_componentPng) \
    INT(ComponentLevel, m_componentLevel) \
    INT(ShipWeaponId, m_shipWeaponId) \
    INT(SkPilot, m_skPilot) \
    INT(SkShipOps, m_skShipOps) \
    INT(SkGunnery, m_skGunnery) \
    INT(SkElectronics, m_skElectronics) \
    INT(SkNavigation, m_skNavigation) \
    INT(SkExplorer, m_skExplorer) \
    INT(HoldsCargo, m_holdsCargo) \
    INT(HoldsCrew, m_holdsCrew) \
    INT(HoldsOfficer, m_holdsOfficer) \
    INT(JumpCost, m_jumpCost) \
    INT(ArmorBonus, m_armorBonus) \
    INT(FuelBonus, m_fuelBonus) \
    INT(HoldsGuest, m_holdsGuest) \
    INT(HoldsPrisoner, m_holdsPrisoner) \
    INT(HoldsCraft, m_holdsCraft) \
    INT(MedicalRating, m_medicalRating) \
    INT(ShipEffectId, m_shipEffectId) \
    INT(DeflectionBonus, m_deflectionBonus) \
    INT(Mass, m_mass) \
    INT(ShipEngineId, m_shipEngineId) \
    INT(DriveMass, m_driveMass) \
    INT(InstallCost, m_installCost) \
    INT(InstallValue, m_installValue) \
    INT(InstallTime, m_installTime) \
    INT(SubType, m_subType) \
    INT(Signature, m_signature) \
    INT(SortPriority, m_sortPriority) \
    INT(FactionId, m_factionId) \
    INT(GameState, m_gameState) \
    INT(MinEcon, m_minEcon) \
    INT(MinMil, m_minMil) \
    INT(MinZuza, m_minZuza) \
    INT(UnlockId, m_unlockId)
