#pragma once

#include "models/world/KVEGameZoneEconModelBase.h"

// A zone's economy row addressed by trade resource id (1 to 61). No value is
// clamped; an id outside 1 to 61 reads 0.0 and writes nothing.
class KVEGameZoneEconModel : public KVEGameZoneEconModelBase {
public:
    SG_CREATE_FUNC(KVEGameZoneEconModel)

    double getResourceValue(int resourceId) const;
    void addResourceValue(int resourceId, double amount);
    void setResourceValue(int resourceId, double value);

    static constexpr int kResourceCount = 61;

private:
    // The member of the resource id, or null outside 1 to 61.
    double* resourceMember(int resourceId);
};
