#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The ShipEffect columns in table order: INT(Name, member, "column") or
// TEXT(Name, member, "column") once per column.
#define KVE_SHIP_EFFECT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(EffectType, m_effectType, "effectType") \
    INT(BoardingBonus, m_boardingBonus, "boardingBonus") \
    INT(RangedAttackBonus, m_rangedAttackBonus, "rangedAttackBonus") \
    INT(DamageBonus, m_damageBonus, "damageBonus") \
    INT(CraftDamageBonus, m_craftDamageBonus, "craftDamageBonus") \
    INT(CritBonus, m_critBonus, "critBonus") \
    INT(DefensiveBonus, m_defensiveBonus, "defensiveBonus") \
    INT(ArmorBonus, m_armorBonus, "armorBonus") \
    INT(DeflectionBonus, m_deflectionBonus, "deflectionBonus") \
    INT(ReactorBonus, m_reactorBonus, "reactorBonus") \
    INT(MoveBonus, m_moveBonus, "moveBonus") \
    INT(CraftAttackBonus, m_craftAttackBonus, "craftAttackBonus") \
    INT(CraftDefenseBonus, m_craftDefenseBonus, "craftDefenseBonus") \
    INT(CraftMoveStatus, m_craftMoveStatus, "craftMoveStatus") \
    INT(RadDamage, m_radDamage, "radDamage") \
    INT(VoidDamage, m_voidDamage, "voidDamage") \
    INT(DotComponent, m_dotComponent, "dotComponent") \
    INT(DotCrew, m_dotCrew, "dotCrew") \
    INT(DotMorale, m_dotMorale, "dotMorale") \
    INT(RadRes, m_radRes, "radRes") \
    INT(VoidRes, m_voidRes, "voidRes") \
    INT(InitBonus, m_initBonus, "initBonus") \
    INT(TargetRule, m_targetRule, "targetRule") \
    INT(EscapeBonus, m_escapeBonus, "escapeBonus") \
    INT(CloakBonus, m_cloakBonus, "cloakBonus") \
    INT(HullPoints, m_hullPoints, "hullPoints") \
    INT(JumpTime, m_jumpTime, "jumpTime") \
    INT(EngineSafety, m_engineSafety, "engineSafety") \
    INT(Patrol, m_patrol, "patrol") \
    INT(Blockade, m_blockade, "blockade") \
    INT(Spy, m_spy, "spy") \
    INT(Salvage, m_salvage, "salvage") \
    INT(Explorer, m_explorer, "explorer") \
    TEXT(EffectName, m_effectName, "effectName") \
    TEXT(EffectDesc, m_effectDesc, "effectDesc") \
    TEXT(PngPath, m_pngPath, "pngPath")

// The columns of one ShipEffect row of the static data: bonuses,
// resistances and damage over time on a ship, its crew or its craft.
class KVEShipEffectModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipEffectModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_SHIP_EFFECT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
