#pragma once

#include <string>

#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModelBase.h"

// A hull design of the static data, with what the ship lists add to it: whether
// the player may choose it, and the sums of its default fitting.
class KVEShipTypeModel : public KVEShipTypeModelBase {
public:
    SG_CREATE_FUNC(KVEShipTypeModel)

    ~KVEShipTypeModel() override;

    // True when the design needs no unlock or its unlock has been earned.
    virtual bool getAvailable() const { return m_available; }
    virtual void setAvailable(bool value) { m_available = value; }

    // Retained while held; null until a list stores the summary.
    virtual KVEShipComponentModel* getSummary() const { return m_summary; }
    virtual void setSummary(KVEShipComponentModel* summary);

    // "ships/<skinName>.png", the side view.
    std::string getImagePath() const;
    // "ships/<skinName>_top.png", the top view.
    std::string getTopImagePath() const;

protected:
    bool m_available = false;
    KVEShipComponentModel* m_summary = nullptr;
};
