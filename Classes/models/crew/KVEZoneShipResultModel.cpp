/*
 * Sets a ship service result's start values and releases its held objects on destruction.
 */
#include "models/crew/KVEZoneShipResultModel.h"

KVEZoneShipResultModel::~KVEZoneShipResultModel()
{
    retainMember<sg::SGArray>(m_items, nullptr);
    retainMember<sg::SGObject>(m_talent, nullptr);
}

bool KVEZoneShipResultModel::init()
{
    m_value1 = 0;
    m_cost = 0;
    m_value2 = 0;
    m_value3 = 0;
    m_serviceCode = 0;
    m_available = false;
    m_title = "";
    m_statusText = "";
    m_amount = 0;
    m_value4 = 0;
    m_detailText = "";
    // A value of 0 would already be a verdict, not offered, so the unset state needs its own
    // number.
    m_accessLevel = kAccessNotWorkedOut;
    m_icon = "";
    m_discountPercent = 0;
    m_talentDiscountPercent = 0;
    setItems(sg::SGArray::create());
    setTalent(nullptr);
    return true;
}
