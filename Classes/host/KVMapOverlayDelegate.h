#pragma once

#include "base/SGGeometry.h"

// What a screen that lays a list over itself is told by the list: that it
// closed (the host shows what it hid), that the ship's figures changed, and
// which map point or quadrant to show. Hosts without a map ignore the last
// three.
class KVMapOverlayDelegate {
public:
    virtual ~KVMapOverlayDelegate() = default;

    virtual void overlayDidClose() = 0;
    virtual void overlayRefresh() {}
    virtual void showPoint(sg::SGPoint point, int id) = 0;
    virtual void showQuadrant(int quadrantId) { (void)quadrantId; }
    // What kind of host the lists lie over: 1 the region map, 2 the galactic
    // map, 4 any other screen. It decides how a list shows a place and how
    // it leaves after setting off.
    static constexpr int kRegionMapHost = 1;
    static constexpr int kGalacticMapHost = 2;
    static constexpr int kOtherHost = 4;
    virtual int overlayHostKind() const { return kOtherHost; }
};
