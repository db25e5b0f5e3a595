#pragma once

#include "base/SGArray.h"
#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/crew/KVERetainedMember.h"
#include "models/KVEModelColumns.h"

// A landing zone's verdict on a ship service (1 refuel, 2 repair, 7 component
// upgrade, 8 new ship, 11 dry dock): whether it can be used, why not, its
// texts, cost and the objects it covers. accessLevel: -1 denied by the
// faction, 0 not offered, 1 or more offered, -100 not yet worked out.
class KVEZoneShipResultModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEZoneShipResultModel)

    ~KVEZoneShipResultModel() override;

    // Starts the numbers at 0 (accessLevel -100), the texts empty, the flag
    // false, items a new empty array and talent null.
    virtual bool init();

    KVE_MODEL_INT(Value1, m_value1)
    KVE_MODEL_INT(Cost, m_cost)
    KVE_MODEL_INT(Value2, m_value2)
    KVE_MODEL_INT(Value3, m_value3)
    KVE_MODEL_INT(ServiceCode, m_serviceCode)
    KVE_MODEL_BOOL(Available, m_available)
    KVE_MODEL_TEXT(Title, m_title)
    KVE_MODEL_TEXT(StatusText, m_statusText)
    KVE_MODEL_INT(Amount, m_amount)
    KVE_MODEL_INT(Value4, m_value4)
    KVE_MODEL_TEXT(DetailText, m_detailText)
    KVE_MODEL_INT(AccessLevel, m_accessLevel)
    KVE_MODEL_TEXT(Icon, m_icon)
    KVE_MODEL_INT(DiscountPercent, m_discountPercent)
    KVE_MODEL_INT(TalentDiscountPercent, m_talentDiscountPercent)
    KVE_MODEL_RETAINED(sg::SGArray, Items, m_items)
    KVE_MODEL_RETAINED(sg::SGObject, Talent, m_talent)

public:
    static constexpr int kAccessNotWorkedOut = -100;
};
