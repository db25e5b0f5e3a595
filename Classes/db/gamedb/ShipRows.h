#pragma once

// Filling the ship-side row models from query rows, shared by the save and
// the static data readers. Each reads its columns by name from the class's
// column list; a NULL reads as -1 or "".

#include "db/gamedb/GameDbRows.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftEffectModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeAiRollerModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "models/ship/KVESmallCraftModel.h"
#include "models/ship/KVEStashCargoModel.h"

namespace gamedb {

// The eighteen GameShip columns up to factionId; shipMaintenance is never read.
inline void fillGameShip(const CppSQLite3Query& row, KVEGameShipModelBase* m)
{
    KVE_GAME_SHIP_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

inline void fillShipType(const CppSQLite3Query& row, KVEShipTypeModelBase* m)
{
    KVE_SHIP_TYPE_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

inline void fillShipEngine(const CppSQLite3Query& row, KVEShipEngineModelBase* m)
{
    KVE_SHIP_ENGINE_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

inline void fillShipWeapon(const CppSQLite3Query& row, KVEShipWeaponModelBase* m)
{
    KVE_SHIP_WEAPON_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

inline void fillShipEffect(const CppSQLite3Query& row, KVEShipEffectModelBase* m)
{
    KVE_SHIP_EFFECT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// A ship effect lying on a ship or craft, with the turns it has left there.
inline void fillShipEffectWithTurns(const CppSQLite3Query& row, KVEShipEffectModel* m)
{
    fillShipEffect(row, m);
    m->setActiveTurns(readInt(row, "activeTurns"));
}

inline void fillShipTypeAiRoller(const CppSQLite3Query& row, KVEShipTypeAiRollerModelBase* m)
{
    // Only what the draw uses; the selection columns stay in the query.
    m->setShipTypeId(readInt(row, "shipTypeId"));
    m->setRollerWeight(readInt(row, "rollerWeight"));
    m->setPatternTypeId(readInt(row, "patternTypeId"));
}

inline void fillShipDataCompartment(const CppSQLite3Query& row, KVEShipDataCompartmentModelBase* m)
{
    KVE_SHIP_DATA_COMPARTMENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// A whole ShipComponent row, _id included, into a component or into a
// compartment record that stands for a catalogue entry.
template <class Model>
void fillShipComponent(const CppSQLite3Query& row, Model* m)
{
    m->setId(readInt(row, "_id"));
    KVE_SHIP_COMPONENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// A compartment joined with its installed component: the six compartment
// columns and componentSize to gameState. "_id" finds the first column of the
// name, the compartment's.
inline void fillShipDeckCompartment(const CppSQLite3Query& row, KVEShipDeckCompartmentModel* m)
{
    KVE_SHIP_DECK_COMPARTMENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
    KVE_SHIP_COMPONENT_FITTING_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// The same without typeLocked, which keeps its start value.
inline void fillShipLockerCompartment(const CppSQLite3Query& row, KVEShipDeckCompartmentModel* m)
{
    const int typeLocked = m->getTypeLocked();
    fillShipDeckCompartment(row, m);
    m->setTypeLocked(typeLocked);
}

// The six compartment columns only.
inline void fillShipDeckCompartmentBase(const CppSQLite3Query& row, KVEShipDeckCompartmentModelBase* m)
{
    KVE_SHIP_DECK_COMPARTMENT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// The sums over a ship's or a ship type's counted components. The fixed
// members say that the object is no catalogue component.
inline void fillShipSummary(const CppSQLite3Query& row, KVEShipComponentModel* m)
{
    m->setId(-1);
    m->setComponentSize(-1);
    m->setComponentType(-1);
    m->setComponentName("SUMMARY");
    m->setShipWeaponId(-1);
    m->setInstallCost(0);
    m->setInstallTime(0);
    m->setShipEffectId(-1);
    m->setSubType(-1);
    m->setGameState(-1);
    // An aggregate without grouping always yields its one row; the check only
    // guards against a statement that does not.
    if (row.eof()) {
        return;
    }
    m->setSkPilot(readInt(row, "skPilot"));
    m->setSkShipOps(readInt(row, "skShipOps"));
    m->setSkGunnery(readInt(row, "skGunnery"));
    m->setSkElectronics(readInt(row, "skElectronics"));
    m->setSkNavigation(readInt(row, "skNavigation"));
    m->setSkExplorer(readInt(row, "skExplorer"));
    m->setHoldsCargo(readInt(row, "holdsCargo"));
    m->setHoldsCrew(readInt(row, "holdsCrew"));
    m->setHoldsOfficer(readInt(row, "holdsOfficer"));
    m->setJumpCost(readInt(row, "jumpCost"));
    m->setArmorBonus(readInt(row, "armorBonus"));
    m->setFuelBonus(readInt(row, "fuelBonus"));
    m->setHoldsGuest(readInt(row, "holdsGuest"));
    m->setHoldsPrisoner(readInt(row, "holdsPrisoner"));
    m->setHoldsCraft(readInt(row, "holdsCraft"));
    m->setMedicalRating(readInt(row, "medicalRating"));
    m->setDeflectionBonus(readInt(row, "deflectionBonus"));
    m->setMass(readInt(row, "mass"));
    m->setShipEngineId(readInt(row, "shipEngineId"));
    m->setDriveMass(readInt(row, "driveMass"));
    m->setInstallValue(readInt(row, "installValue"));
    m->setSignature(readInt(row, "signature"));
}

// A batch of the hold with its resource's legal and permit values.
inline void fillShipCargo(const CppSQLite3Query& row, KVEShipCargoModel* m)
{
    KVE_SHIP_CARGO_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
    m->setLegal(readInt(row, "legal"));
    m->setPermit(readInt(row, "permit"));
}

inline void fillStashCargo(const CppSQLite3Query& row, KVEStashCargoModel* m)
{
    KVE_STASH_CARGO_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
    m->setLegal(readInt(row, "legal"));
    m->setPermit(readInt(row, "permit"));
}

inline void fillSmallCraft(const CppSQLite3Query& row, KVESmallCraftModelBase* m)
{
    m->setId(readInt(row, "_id"));
    KVE_SMALL_CRAFT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

// An owned craft joined with its type; "_id" is the owned craft's.
inline void fillGameSmallCraft(const CppSQLite3Query& row, KVEGameSmallCraftModel* m)
{
    KVE_GAME_SMALL_CRAFT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
    KVE_SMALL_CRAFT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

inline void fillGameShipEffect(const CppSQLite3Query& row, KVEGameShipEffectModelBase* m)
{
    KVE_GAME_SHIP_EFFECT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

inline void fillGameSmallCraftEffect(const CppSQLite3Query& row, KVEGameSmallCraftEffectModelBase* m)
{
    KVE_GAME_SMALL_CRAFT_EFFECT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

}  // namespace gamedb
