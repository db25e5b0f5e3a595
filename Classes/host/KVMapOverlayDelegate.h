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
};
