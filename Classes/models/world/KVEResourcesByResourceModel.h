#pragma once

#include <string>

#include "models/world/KVEResourcesByResourceModelBase.h"

// A trade resource, with its supply weight for the one zone economy that the
// list it came in was read for.
class KVEResourcesByResourceModel : public KVEResourcesByResourceModelBase {
public:
    SG_CREATE_FUNC(KVEResourcesByResourceModel)

    bool init() override;

    KVE_MODEL_REAL(EconWeight, m_econWeight)
    // Working values of the screens that list resources; no database operation touches them.
    KVE_MODEL_INT(ScreenValue1, m_screenValue1)
    KVE_MODEL_INT(ScreenValue2, m_screenValue2)

public:
    // "Supplied by Pop, Mining Zones with Trade Law 4 or less." and the like;
    // rare goods (51 and up) are sold by contacts only.
    virtual std::string getSupplierText() const;
    // The good's economy value in zones of the type; 0 for wilderness (9)
    // and for types that are no zone's.
    double economyOfZoneType(int zoneType) const;
};
