#pragma once

#include "base/SGGeometry.h"

// What a screen that lays a list over itself is told by the list: that it
// closed (the host shows what it hid) and which map point to show.
class KVMapOverlayDelegate {
public:
    virtual ~KVMapOverlayDelegate() = default;

    virtual void overlayDidClose() = 0;
    virtual void showPoint(sg::SGPoint point, int id) = 0;
};
