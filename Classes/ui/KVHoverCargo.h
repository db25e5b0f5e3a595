#pragma once

#include <string>

#include "ui/KVHover.h"

class KVRegionMap;

// The hover box of the map HUD's cargo tray: the ship's hold, one row per
// cargo entry under a fixed heading. It reads the hold from the save when
// shown after the hold changed and keeps its rows otherwise; the change is
// the ship figure's cargo change stamp, which every change of the hold
// moves on. The region map must outlive the box.
class KVHoverCargo : public KVHover {
public:
    static constexpr int kFrameTag = 1;

    KVHoverCargo() = default;
    ~KVHoverCargo() override = default;

    // Autoreleased and hidden; null when init fails.
    static KVHoverCargo* create(KVRegionMap* map);

    bool init() override;
    void setVisible(bool visible) override;

    virtual KVRegionMap* getRegionMap() { return regionMap; }
    virtual void setRegionMap(KVRegionMap* map) { regionMap = map; }
    // The figure's change stamp seen at the last build; -1 before it.
    virtual int getChangeStamp() { return changeStamp; }
    virtual void setChangeStamp(int stamp) { changeStamp = stamp; }

    // The legality icon of an entry.
    static std::string legalityIcon(int cargoTypeId, int legal, int permit);

private:
    void rebuild();

    KVRegionMap* regionMap = nullptr;
    int changeStamp = -1;
};
