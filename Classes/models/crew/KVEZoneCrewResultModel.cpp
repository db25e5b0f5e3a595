/*
 * Sets a crew service result's start values and lets go of its list and talent at the end.
 */
#include "models/crew/KVEZoneCrewResultModel.h"

KVEZoneCrewResultModel::~KVEZoneCrewResultModel()
{
    retainMember<sg::SGArray>(m_items, nullptr);
    retainMember<sg::SGObject>(m_talent, nullptr);
}

bool KVEZoneCrewResultModel::init()
{
    m_value1 = 0;
    m_cost = 0;
    m_value2 = 0;
    m_value3 = 0;
    m_value4 = 0;
    m_value5 = 0;
    m_serviceCode = 0;
    m_available = false;
    m_title = "";
    m_statusText = "";
    m_detailText = "";
    m_accessLevel = kAccessNotWorkedOut;
    m_value6 = 0;
    m_value7 = 0;
    m_icon = "";
    // The list starts empty rather than null, so it can be filled at once.
    setItems(sg::SGArray::create());
    setTalent(nullptr);
    return true;
}
