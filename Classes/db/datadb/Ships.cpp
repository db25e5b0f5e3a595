// Hull designs, their default fittings, and the weapons, effects and drives
// that components name, read from the static data.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipWeaponModel.h"

namespace {

void fillShipType(const CppSQLite3Query& row, KVEShipTypeModel* shipType)
{
    shipType->setId(gamedb::readInt(row, "_id"));
    shipType->setShipTypeName(gamedb::readText(row, "shipTypeName"));
    shipType->setShipTypeTagline(gamedb::readText(row, "shipTypeTagline"));
    shipType->setShipTypeDesc(gamedb::readText(row, "shipTypeDesc"));
    shipType->setStartShipCost(gamedb::readInt(row, "startShipCost"));
    shipType->setShipCost(gamedb::readInt(row, "shipCost"));
    shipType->setSkeletonDataFile(gamedb::readText(row, "skeletonDataFile"));
    shipType->setAtlasFile(gamedb::readText(row, "atlasFile"));
    shipType->setSkinName(gamedb::readText(row, "skinName"));
    shipType->setSkinGroup(gamedb::readText(row, "skinGroup"));
    shipType->setHullPoints(gamedb::readInt(row, "hullPoints"));
    shipType->setBaseArmor(gamedb::readInt(row, "baseArmor"));
    shipType->setBaseDeflection(gamedb::readInt(row, "baseDeflection"));
    shipType->setBaseMass(gamedb::readInt(row, "baseMass"));
    shipType->setBaseFuel(gamedb::readInt(row, "baseFuel"));
    shipType->setMaxOfficer(gamedb::readInt(row, "maxOfficer"));
    shipType->setMaxLifeSupport(gamedb::readInt(row, "maxLifeSupport"));
    shipType->setMaxCraft(gamedb::readInt(row, "maxCraft"));
    shipType->setMaxCraftDefense(gamedb::readInt(row, "maxCraftDefense"));
    shipType->setStartingShip(gamedb::readInt(row, "startingShip"));
    shipType->setFactionId(gamedb::readInt(row, "factionId"));
    shipType->setGameState(gamedb::readInt(row, "gameState"));
    shipType->setUnlockId(gamedb::readInt(row, "unlockId"));
    shipType->setSmallSlots(gamedb::readInt(row, "smallSlots"));
    shipType->setMediumSlots(gamedb::readInt(row, "mediumSlots"));
    shipType->setLargeSlots(gamedb::readInt(row, "largeSlots"));
}

void fillShipWeapon(const CppSQLite3Query& row, KVEShipWeaponModel* weapon)
{
    weapon->setId(gamedb::readInt(row, "_id"));
    weapon->setWeaponType(gamedb::readInt(row, "weaponType"));
    weapon->setDamage(gamedb::readInt(row, "damage"));
    weapon->setDamageDice(gamedb::readInt(row, "damageDice"));
    weapon->setWinTies(gamedb::readInt(row, "winTies"));
    weapon->setBaseToHitCraft(gamedb::readInt(row, "baseToHitCraft"));
    weapon->setRange(gamedb::readInt(row, "range"));
    weapon->setAttackType(gamedb::readInt(row, "attackType"));
    weapon->setPngPath(gamedb::readText(row, "pngPath"));
    weapon->setHudPngPath(gamedb::readText(row, "hudPngPath"));
    weapon->setSound2(gamedb::readInt(row, "sound2"));
    weapon->setAp(gamedb::readInt(row, "ap"));
    weapon->setSound(gamedb::readInt(row, "sound"));
    weapon->setAccuracy(gamedb::readInt(row, "accuracy"));
    weapon->setPriority(gamedb::readInt(row, "priority"));
    weapon->setWeaponName(gamedb::readText(row, "weaponName"));
    weapon->setLevel(gamedb::readInt(row, "level"));
    weapon->setCritChance(gamedb::readInt(row, "critChance"));
    weapon->setEffectChance(gamedb::readInt(row, "effectChance"));
    weapon->setRadDamage(gamedb::readInt(row, "radDamage"));
    weapon->setVoidDamage(gamedb::readInt(row, "voidDamage"));
}

void fillShipEffect(const CppSQLite3Query& row, KVEShipEffectModel* effect)
{
    effect->setId(gamedb::readInt(row, "_id"));
    effect->setEffectType(gamedb::readInt(row, "effectType"));
    effect->setBoardingBonus(gamedb::readInt(row, "boardingBonus"));
    effect->setRangedAttackBonus(gamedb::readInt(row, "rangedAttackBonus"));
    effect->setDamageBonus(gamedb::readInt(row, "damageBonus"));
    effect->setCraftDamageBonus(gamedb::readInt(row, "craftDamageBonus"));
    effect->setCritBonus(gamedb::readInt(row, "critBonus"));
    effect->setDefensiveBonus(gamedb::readInt(row, "defensiveBonus"));
    effect->setArmorBonus(gamedb::readInt(row, "armorBonus"));
    effect->setDeflectionBonus(gamedb::readInt(row, "deflectionBonus"));
    effect->setReactorBonus(gamedb::readInt(row, "reactorBonus"));
    effect->setMoveBonus(gamedb::readInt(row, "moveBonus"));
    effect->setCraftAttackBonus(gamedb::readInt(row, "craftAttackBonus"));
    effect->setCraftDefenseBonus(gamedb::readInt(row, "craftDefenseBonus"));
    effect->setCraftMoveStatus(gamedb::readInt(row, "craftMoveStatus"));
    effect->setRadDamage(gamedb::readInt(row, "radDamage"));
    effect->setVoidDamage(gamedb::readInt(row, "voidDamage"));
    effect->setDotComponent(gamedb::readInt(row, "dotComponent"));
    effect->setDotCrew(gamedb::readInt(row, "dotCrew"));
    effect->setDotMorale(gamedb::readInt(row, "dotMorale"));
    effect->setRadRes(gamedb::readInt(row, "radRes"));
    effect->setVoidRes(gamedb::readInt(row, "voidRes"));
    effect->setInitBonus(gamedb::readInt(row, "initBonus"));
    effect->setTargetRule(gamedb::readInt(row, "targetRule"));
    effect->setEscapeBonus(gamedb::readInt(row, "escapeBonus"));
    effect->setCloakBonus(gamedb::readInt(row, "cloakBonus"));
    effect->setHullPoints(gamedb::readInt(row, "hullPoints"));
    effect->setJumpTime(gamedb::readInt(row, "jumpTime"));
    effect->setEngineSafety(gamedb::readInt(row, "engineSafety"));
    effect->setPatrol(gamedb::readInt(row, "patrol"));
    effect->setBlockade(gamedb::readInt(row, "blockade"));
    effect->setSpy(gamedb::readInt(row, "spy"));
    effect->setSalvage(gamedb::readInt(row, "salvage"));
    effect->setExplorer(gamedb::readInt(row, "explorer"));
    effect->setEffectName(gamedb::readText(row, "effectName"));
    effect->setEffectDesc(gamedb::readText(row, "effectDesc"));
    effect->setPngPath(gamedb::readText(row, "pngPath"));
}

void fillShipEngine(const CppSQLite3Query& row, KVEShipEngineModel* engine)
{
    engine->setId(gamedb::readInt(row, "_id"));
    engine->setActionPoints(gamedb::readInt(row, "actionPoints"));
    engine->setMoveCost(gamedb::readInt(row, "moveCost"));
    engine->setShipSpeed(gamedb::readInt(row, "shipSpeed"));
    engine->setShipAgile(gamedb::readInt(row, "shipAgile"));
    engine->setMapFuelCost(gamedb::readInt(row, "mapFuelCost"));
    engine->setCombatFuelCost(gamedb::readInt(row, "combatFuelCost"));
    engine->setDesignMass(gamedb::readInt(row, "designMass"));
    engine->setSafetyRating(gamedb::readInt(row, "safetyRating"));
    engine->setPngPath(gamedb::readText(row, "pngPath"));
    engine->setDescription(gamedb::readText(row, "description"));
    engine->setName(gamedb::readText(row, "name"));
}

// One row by id through a formatted query; _id -1 when there is none.
template <class Model, class Fill>
Model* readById(CppSQLite3DB& db, const char* sqlFormat, int id, Fill&& fill)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<Model>([&] { return db.execQuery(sql.format(sqlFormat, id)); }, fill);
}

}  // namespace

sg::SGArray* CCGDataDb::readStartingShipTypes()
{
    return gamedb::readList<KVEShipTypeModel>(
        m_db->execQuery("SELECT * FROM ShipType WHERE startingShip = 1 order by shipCost, baseMass;"), fillShipType);
}

sg::SGArray* CCGDataDb::readBuyableShipTypes()
{
    return gamedb::readList<KVEShipTypeModel>(
        m_db->execQuery("SELECT * FROM ShipType WHERE startingShip >= 1 order by baseMass;"), fillShipType);
}

KVEShipTypeModel* CCGDataDb::readShipType(int id)
{
    return readById<KVEShipTypeModel>(*m_db, "SELECT * FROM ShipType WHERE _id = %d LIMIT 1;", id, fillShipType);
}

KVEShipComponentModel* CCGDataDb::readShipTypeSummary(int id)
{
    KVEShipComponentModel* summary = KVEShipComponentModel::create();
    // Reset on every way out, an exception included, so the next hull binds anew.
    KVEStatementScope scope(stmtShipTypeSummary);
    stmtShipTypeSummary.bind(1, id);
    CppSQLite3Query row = stmtShipTypeSummary.execQuery();

    summary->setId(-1);
    summary->setComponentSize(-1);
    summary->setComponentType(-1);
    summary->setComponentName("SUMMARY");
    summary->setShipWeaponId(-1);
    summary->setShipEffectId(-1);
    summary->setInstallCost(0);
    summary->setInstallTime(0);
    summary->setSubType(-1);
    summary->setGameState(-1);
    // An aggregate without grouping always yields its one row; the check only
    // guards against a statement that does not.
    if (!row.eof()) {
    summary->setSkPilot(gamedb::readInt(row, "skPilot"));
    summary->setSkShipOps(gamedb::readInt(row, "skShipOps"));
    summary->setSkGunnery(gamedb::readInt(row, "skGunnery"));
    summary->setSkElectronics(gamedb::readInt(row, "skElectronics"));
    summary->setSkNavigation(gamedb::readInt(row, "skNavigation"));
    summary->setSkExplorer(gamedb::readInt(row, "skExplorer"));
    summary->setHoldsCargo(gamedb::readInt(row, "holdsCargo"));
    summary->setHoldsCrew(gamedb::readInt(row, "holdsCrew"));
    summary->setHoldsOfficer(gamedb::readInt(row, "holdsOfficer"));
    summary->setJumpCost(gamedb::readInt(row, "jumpCost"));
    summary->setArmorBonus(gamedb::readInt(row, "armorBonus"));
    summary->setFuelBonus(gamedb::readInt(row, "fuelBonus"));
    summary->setHoldsGuest(gamedb::readInt(row, "holdsGuest"));
    summary->setHoldsPrisoner(gamedb::readInt(row, "holdsPrisoner"));
    summary->setHoldsCraft(gamedb::readInt(row, "holdsCraft"));
    summary->setMedicalRating(gamedb::readInt(row, "medicalRating"));
    summary->setDeflectionBonus(gamedb::readInt(row, "deflectionBonus"));
    summary->setMass(gamedb::readInt(row, "mass"));
    summary->setShipEngineId(gamedb::readInt(row, "shipEngineId"));
    summary->setDriveMass(gamedb::readInt(row, "driveMass"));
    summary->setInstallValue(gamedb::readInt(row, "installValue"));
    summary->setSignature(gamedb::readInt(row, "signature"));
    }
    return summary;
}

KVEShipWeaponModel* CCGDataDb::readShipWeapon(int id)
{
    return readById<KVEShipWeaponModel>(*m_db, "SELECT * FROM ShipWeapon WHERE _id = %d LIMIT 1;", id,
                                        fillShipWeapon);
}

KVEShipEffectModel* CCGDataDb::readShipEffect(int id)
{
    return readById<KVEShipEffectModel>(*m_db, "SELECT * FROM ShipEffect WHERE _id = %d LIMIT 1;", id,
                                        fillShipEffect);
}

KVEShipEngineModel* CCGDataDb::readShipEngine(int id)
{
    return readById<KVEShipEngineModel>(*m_db, "SELECT * FROM ShipEngine WHERE _id = %d LIMIT 1;", id,
                                        fillShipEngine);
}
