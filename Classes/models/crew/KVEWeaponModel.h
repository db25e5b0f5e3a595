#pragma once

#include "models/crew/KVEWeaponModelBase.h"

// One Weapon row, with what the equipment lists keep per item: whether a tap on
// it is ignored, whether the seller offers it and how many the player owns.
class KVEWeaponModel : public KVEWeaponModelBase {
public:
    SG_CREATE_FUNC(KVEWeaponModel)

    bool init() override;

    virtual bool getDisabled() const { return m_disabled; }
    virtual void setDisabled(bool value) { m_disabled = value; }
    virtual int getOwnedCount() const { return m_ownedCount; }
    virtual void setOwnedCount(int value) { m_ownedCount = value; }
    virtual bool getForSale() const { return m_forSale; }
    virtual void setForSale(bool value) { m_forSale = value; }

protected:
    bool m_disabled = false;
    int m_ownedCount = 1;
    bool m_forSale = false;
};
