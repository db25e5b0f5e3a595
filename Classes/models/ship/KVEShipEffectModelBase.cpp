#include "models/ship/KVEShipEffectModelBase.h"

bool KVEShipEffectModelBase::init()
{
    m_id = 0;
    m_effectType = 0;
    m_boardingBonus = 0;
    m_rangedAttackBonus = 0;
    m_damageBonus = 0;
    m_craftDamageBonus = 0;
    m_critBonus = 0;
    m_defensiveBonus = 0;
    m_armorBonus = 0;
    m_deflectionBonus = 0;
    m_reactorBonus = 0;
    m_moveBonus = 0;
    m_craftAttackBonus = 0;
    m_craftDefenseBonus = 0;
    m_craftMoveStatus = 0;
    m_radDamage = 0;
    m_voidDamage = 0;
    m_dotComponent = 0;
    m_dotCrew = 0;
    m_dotMorale = 0;
    m_radRes = 0;
    m_voidRes = 0;
    m_initBonus = 0;
    m_targetRule = 0;
    m_escapeBonus = 0;
    m_cloakBonus = 0;
    m_hullPoints = 0;
    m_jumpTime = 0;
    m_engineSafety = 0;
    m_patrol = 0;
    m_blockade = 0;
    m_spy = 0;
    m_salvage = 0;
    m_explorer = 0;
    m_effectName = "";
    m_effectDesc = "";
    m_pngPath = "";
    return true;
}
