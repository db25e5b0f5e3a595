#pragma once

class CCGGameDb;

// The region map as the screen kit reaches it: the running game's save and
// the start of travel along the course plotted last. The map scene
// implements it; the galactic map keeps the same interface.
class KVRegionMap {
public:
    virtual ~KVRegionMap() = default;

    virtual CCGGameDb* getGameDb() = 0;
    // With go set the ship heads for the place plotted last; travel already
    // under way is stopped instead.
    virtual void startNavigation(bool go) = 0;
};
