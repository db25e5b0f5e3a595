#pragma once

#include <string>

#include "models/crew/KVEGearModelBase.h"

// One Gear row, with what the equipment lists keep per item: whether a tap on
// it is ignored, whether the seller offers it and how many the player owns.
class KVEGearModel : public KVEGearModelBase {
public:
    SG_CREATE_FUNC(KVEGearModel)

    bool init() override;

    virtual bool getDisabled() const { return m_disabled; }
    virtual void setDisabled(bool value) { m_disabled = value; }
    virtual bool getForSale() const { return m_forSale; }
    virtual void setForSale(bool value) { m_forSale = value; }
    virtual int getOwnedCount() const { return m_ownedCount; }
    virtual void setOwnedCount(int value) { m_ownedCount = value; }

public:
    // "Offensive Mod", "Defensive Mod", "Personal Enhancer" or "Gear".
    std::string getGearTypeName() const;

protected:
    bool m_disabled = false;
    bool m_forSale = false;
    int m_ownedCount = 1;
};
