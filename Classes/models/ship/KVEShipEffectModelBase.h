#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one ShipEffect row of the static data: bonuses,
// resistances and damage over time on a ship, its crew or its craft.
class KVEShipEffectModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEShipEffectModelBase)

    // Starts every integer column at 0 and every text at "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(EffectType, m_effectType)
    KVE_MODEL_INT(BoardingBonus, m_boardingBonus)
    KVE_MODEL_INT(RangedAttackBonus, m_rangedAttackBonus)
    KVE_MODEL_INT(DamageBonus, m_damageBonus)
    KVE_MODEL_INT(CraftDamageBonus, m_craftDamageBonus)
    KVE_MODEL_INT(CritBonus, m_critBonus)
    KVE_MODEL_INT(DefensiveBonus, m_defensiveBonus)
    KVE_MODEL_INT(ArmorBonus, m_armorBonus)
    KVE_MODEL_INT(DeflectionBonus, m_deflectionBonus)
    KVE_MODEL_INT(ReactorBonus, m_reactorBonus)
    KVE_MODEL_INT(MoveBonus, m_moveBonus)
    KVE_MODEL_INT(CraftAttackBonus, m_craftAttackBonus)
    KVE_MODEL_INT(CraftDefenseBonus, m_craftDefenseBonus)
    KVE_MODEL_INT(CraftMoveStatus, m_craftMoveStatus)
    KVE_MODEL_INT(RadDamage, m_radDamage)
    KVE_MODEL_INT(VoidDamage, m_voidDamage)
    KVE_MODEL_INT(DotComponent, m_dotComponent)
    KVE_MODEL_INT(DotCrew, m_dotCrew)
    KVE_MODEL_INT(DotMorale, m_dotMorale)
    KVE_MODEL_INT(RadRes, m_radRes)
    KVE_MODEL_INT(VoidRes, m_voidRes)
    KVE_MODEL_INT(InitBonus, m_initBonus)
    KVE_MODEL_INT(TargetRule, m_targetRule)
    KVE_MODEL_INT(EscapeBonus, m_escapeBonus)
    KVE_MODEL_INT(CloakBonus, m_cloakBonus)
    KVE_MODEL_INT(HullPoints, m_hullPoints)
    KVE_MODEL_INT(JumpTime, m_jumpTime)
    KVE_MODEL_INT(EngineSafety, m_engineSafety)
    KVE_MODEL_INT(Patrol, m_patrol)
    KVE_MODEL_INT(Blockade, m_blockade)
    KVE_MODEL_INT(Spy, m_spy)
    KVE_MODEL_INT(Salvage, m_salvage)
    KVE_MODEL_INT(Explorer, m_explorer)
    KVE_MODEL_TEXT(EffectName, m_effectName)
    KVE_MODEL_TEXT(EffectDesc, m_effectDesc)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
};
