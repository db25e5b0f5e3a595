#pragma once

#include <string>

#include "ui/KVHover.h"

class KVEZoneCrewResultModel;
class KVEZoneShipResultModel;
class KVRegionMap;

// The hover box of a service button in a landed zone's hub: title, summary,
// bound key, what is on offer, discounts, duration and price. It reads its
// status record afresh on every show, so a changed price or count shows at
// once. The box retains its record; the region map must outlive it.
class KVHoverLateZoneService : public KVHover {
public:
    static constexpr int kFrameTag = 1;

    KVHoverLateZoneService() = default;
    ~KVHoverLateZoneService() override;

    // Autoreleased and hidden (hover tag -1), the kind taken from the record;
    // null when init fails.
    static KVHoverLateZoneService* create(KVRegionMap* map, KVEZoneCrewResultModel* crewRecord);
    static KVHoverLateZoneService* create(KVRegionMap* map, KVEZoneShipResultModel* shipRecord);

    bool init() override;
    void setVisible(bool visible) override;

    virtual int getServiceKind() { return serviceKind; }
    virtual void setServiceKind(int kind) { serviceKind = kind; }
    virtual KVRegionMap* getRegionMap() { return regionMap; }
    virtual void setRegionMap(KVRegionMap* map) { regionMap = map; }
    virtual KVEZoneCrewResultModel* getCrewRecord() { return crewRecord; }
    virtual void setCrewRecord(KVEZoneCrewResultModel* record);
    virtual KVEZoneShipResultModel* getShipRecord() { return shipRecord; }
    virtual void setShipRecord(KVEZoneShipResultModel* record);

    // The line of what is on offer for kinds 6, 3 and 4; empty otherwise.
    static std::string offerText(int kind, int count);

private:
    void build();

    int serviceKind = 0;
    KVRegionMap* regionMap = nullptr;
    KVEZoneCrewResultModel* crewRecord = nullptr;
    KVEZoneShipResultModel* shipRecord = nullptr;
};
