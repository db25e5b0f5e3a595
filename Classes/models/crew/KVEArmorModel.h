#pragma once

#include <string>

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

    // The item's texts; all but the name are empty for a missing row.
    virtual std::string getItemName() const;
    virtual std::string getDeflectionText() const;
    // A negative dodge is a stealth dodge that needs the skill.
    virtual std::string getDodgeText() const;
    // Soaks run from half the value (truncated) to the whole.
    virtual std::string getBallisticSoakText() const;
    virtual std::string getMeleeSoakText() const;

    virtual int getOwnedCount() const { return m_ownedCount; }
    virtual void setOwnedCount(int value) { m_ownedCount = value; }

protected:
    bool m_disabled = false;
    bool m_forSale = false;
    int m_ownedCount = 1;
};
