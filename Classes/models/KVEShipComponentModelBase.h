/*
 * Declares the component record as a list of column macros, each of which makes one protected
 * member with a virtual getter and setter. The record holds plain values and checks nothing: a
 * setter stores whatever it is given. init() resets the columns one by one, so the list here and
 * the assignments there must be kept in step.
 */
#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one ShipComponent row of the static data: a component that
// a compartment can hold. A ship summary is one of these holding sums.
class KVEShipComponentModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipComponentModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    // Each column macro opens with public: and ends under protected:, so a method added after the
    // list needs its own public: label. KVEShipDeckCompartmentModel declares the same columns
    // itself, Id aside, so a change to this list usually has to be made there as well.
    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(ComponentSize, m_componentSize)
    KVE_MODEL_INT(ComponentType, m_componentType)
    KVE_MODEL_TEXT(ComponentName, m_componentName)
    KVE_MODEL_TEXT(ComponentDesc, m_componentDesc)
    KVE_MODEL_TEXT(ComponentPng, m_componentPng)
    KVE_MODEL_INT(ComponentLevel, m_componentLevel)
    KVE_MODEL_INT(ShipWeaponId, m_shipWeaponId)
    KVE_MODEL_INT(SkPilot, m_skPilot)
    KVE_MODEL_INT(SkShipOps, m_skShipOps)
    KVE_MODEL_INT(SkGunnery, m_skGunnery)
    KVE_MODEL_INT(SkElectronics, m_skElectronics)
    KVE_MODEL_INT(SkNavigation, m_skNavigation)
    KVE_MODEL_INT(SkExplorer, m_skExplorer)
    KVE_MODEL_INT(HoldsCargo, m_holdsCargo)
    KVE_MODEL_INT(HoldsCrew, m_holdsCrew)
    KVE_MODEL_INT(HoldsOfficer, m_holdsOfficer)
    KVE_MODEL_INT(JumpCost, m_jumpCost)
    KVE_MODEL_INT(ArmorBonus, m_armorBonus)
    KVE_MODEL_INT(FuelBonus, m_fuelBonus)
    KVE_MODEL_INT(HoldsGuest, m_holdsGuest)
    KVE_MODEL_INT(HoldsPrisoner, m_holdsPrisoner)
    KVE_MODEL_INT(HoldsCraft, m_holdsCraft)
    KVE_MODEL_INT(MedicalRating, m_medicalRating)
    KVE_MODEL_INT(ShipEffectId, m_shipEffectId)
    KVE_MODEL_INT(DeflectionBonus, m_deflectionBonus)
    KVE_MODEL_INT(Mass, m_mass)
    KVE_MODEL_INT(ShipEngineId, m_shipEngineId)
    KVE_MODEL_INT(DriveMass, m_driveMass)
    KVE_MODEL_INT(InstallCost, m_installCost)
    KVE_MODEL_INT(InstallValue, m_installValue)
    KVE_MODEL_INT(InstallTime, m_installTime)
    KVE_MODEL_INT(SubType, m_subType)
    KVE_MODEL_INT(Signature, m_signature)
    KVE_MODEL_INT(SortPriority, m_sortPriority)
    KVE_MODEL_INT(FactionId, m_factionId)
    KVE_MODEL_INT(GameState, m_gameState)
    KVE_MODEL_INT(MinEcon, m_minEcon)
    KVE_MODEL_INT(MinMil, m_minMil)
    KVE_MODEL_INT(MinZuza, m_minZuza)
    KVE_MODEL_INT(UnlockId, m_unlockId)
};
