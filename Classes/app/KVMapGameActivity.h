#pragma once

class KVRegionMap;

// The map-game part of a screen: its size in whole points, which the screen
// sets itself, and the region map it belongs to, copied from its host.
class KVMapGameActivity {
public:
    virtual ~KVMapGameActivity() = default;

    virtual KVRegionMap* getRegionMap() { return regionMap; }
    virtual void setRegionMap(KVRegionMap* map) { regionMap = map; }

protected:
    int layerHeight = 0;
    int layerWidth = 0;
    KVRegionMap* regionMap = nullptr;
};
