#pragma once

#include "models/ship/KVEShipCargoModelBase.h"

// A batch in a ship's hold, read with its resource's legal and permit values.
// Also the request record of the cargo operations (the units and price that
// move) and the item record of the trading and cargo screens, which keep
// their own working values in the four screen values.
class KVEShipCargoModel : public KVEShipCargoModelBase {
public:
    SG_CREATE_FUNC(KVEShipCargoModel)

    bool init() override;

    KVE_MODEL_INT(Legal, m_legal)
    KVE_MODEL_INT(Permit, m_permit)
    KVE_MODEL_INT(ScreenValue1, m_screenValue1)
    KVE_MODEL_INT(ScreenValue2, m_screenValue2)
    KVE_MODEL_INT(ScreenValue3, m_screenValue3)
    KVE_MODEL_INT(ScreenValue4, m_screenValue4)
    // What the cargo tables show and sort by, filled by the screen before
    // display: the resource's base price (-1 for a row without a resource)
    // and the two zone types that want it most (0 none).
    KVE_MODEL_INT(UnitValue, m_unitValue)
    KVE_MODEL_INT(DemandZoneType1, m_demandZoneType1)
    KVE_MODEL_INT(DemandZoneType2, m_demandZoneType2)

public:
    // The key of a batch in a hold read as a dictionary: one per resource and
    // faction of origin, so that batches of one resource from two factions
    // both have their entry.
    static int batchKey(int cargoTypeId, int cargoFactionId);
    int getBatchKey() const { return batchKey(m_cargoTypeId, m_cargoFactionId); }

    // Factions of origin are numbered below this; the key packs the faction
    // under the resource id.
    static constexpr int kFactionKeySpan = 1000;
};
