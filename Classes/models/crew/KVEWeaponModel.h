#pragma once

#include <string>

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

    // The item's texts, empty for a missing row.
    virtual std::string getSummaryText() const;
    // Initiative cost, accuracy attribute and the skill the weapon uses.
    virtual std::string getUseText() const;
    virtual std::string getDamageText() const;
    virtual std::string getPiercingText() const;
    virtual std::string getParryText() const;
    virtual std::string getAccuracyText() const;
    // Blades (kinds 1 and 6) are melee; every other kind shoots.
    virtual bool isRanged() const;
    // Slot 1 takes every kind but 6, slot 2 only kind 6, other slots nothing.
    virtual bool fitsWeaponSlot(int slot) const;
    virtual bool isPistol() const;

    // The attribute number (1 Strength, 2 Quickness) that drives accuracy.
    int getAccuracyAttribute() const;

    static constexpr int kBlade = 1;
    static constexpr int kPistol = 3;
    static constexpr int kSecondaryBlade = 6;

protected:
    bool m_disabled = false;
    int m_ownedCount = 1;
    bool m_forSale = false;
};
