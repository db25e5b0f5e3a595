#pragma once

#include "models/crew/KVEArmorModelBase.h"

// One Armor row, with what the equipment lists keep per item: whether a tap on
// it is ignored, whether the seller offers it and how many the player owns.
class KVEArmorModel : public KVEArmorModelBase {
public:
    SG_CREATE_FUNC(KVEArmorModel)

    bool init() override;

    virtual bool getDisabled() const { return m_disabled; }
    virtual void setDisabled(bool value) { m_disabled = value; }
    virtual bool getForSale() const { return m_forSale; }
    virtual void setForSale(bool value) { m_forSale = value; }
    virtual int getOwnedCount() const { return m_ownedCount; }
    virtual void setOwnedCount(int value) { m_ownedCount = value; }

protected:
    bool m_disabled = false;
    bool m_forSale = false;
    int m_ownedCount = 1;
};
