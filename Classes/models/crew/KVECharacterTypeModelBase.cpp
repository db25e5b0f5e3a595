#include "models/crew/KVECharacterTypeModelBase.h"

bool KVECharacterTypeModelBase::init()
{
    m_id = 0;
    m_tech = 0;
    m_name = "";
    m_HPFactor = 0.0;
    m_HPFactor2 = 0.0;
    m_MPFactor = 0.0;
    m_MPFactor2 = 0.0;
    m_resistanceFactor = 0.0;
    m_toughnessFactor = 0.0;
    m_dodgeFactor = 0.0;
    m_enabled = 0;
    m_sku = 0;
    m_shortDesc = "";
    m_longDesc = "";
    return true;
}
