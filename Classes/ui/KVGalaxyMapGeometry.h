#pragma once

#include <map>
#include <vector>

#include "base/SGGeometry.h"

// The galactic map's world tile map as a grid: conversions between tiles
// (rows counted from the top) and map positions (from the bottom), the
// blocks the quadrants claim, the HUD regions that swallow touches, and the
// scroll that puts a map point at the window centre.
struct KVGalaxyMapGeometry {
    int mapWidth = 0;   // tiles
    int mapHeight = 0;  // tiles
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    std::vector<sg::SGRect> exclusionRects;

    void resize(int width, int height, float tileW, float tileH);
    bool isValidTileCoord(sg::SGPoint tile) const;
    sg::SGPoint tileCoordForPosition(sg::SGPoint position) const;
    sg::SGPoint positionForTileCoord(sg::SGPoint tile) const;
    // The tile of an object of the map's "Quadrants" group, from its corner
    // as the tile-map reader gives it (y from the bottom of the map).
    sg::SGPoint tileOfObject(float x, float y) const;
    // The tiles a quadrant on the tile claims, in claiming order: its own and
    // the eight around it, those on the grid only.
    std::vector<sg::SGPoint> quadrantBlock(sg::SGPoint tile) const;
    // The six HUD regions of a window of w x h points.
    void setExclusionRects(float w, float h);
    bool isExcluded(sg::SGPoint glPoint) const;
};

// The layer position that puts map position p at the centre of a window of
// winSize, at the layer's scale; an open overlay of overlayWidth moves the
// centre right by half of it.
sg::SGPoint galaxyCentringPosition(sg::SGSize winSize, float scale, float scaleX, float scaleY, sg::SGPoint p,
                                   bool overlayOpen, int overlayWidth);

namespace sg {
class SGNode;
class SGSet;
class SGTouch;
}  // namespace sg

// The pan of a galaxy map's key (arrows and number pad), 64 points a step;
// false for any other key.
bool galaxyMapKeyPan(int keyCode, sg::SGPoint& by);
// One zoom step of a galaxy map layer (up while below the maximum, down while
// above the minimum), keeping the point at the origin of its parent in place.
void galaxyMapZoom(sg::SGNode* layer, float step, float minScale, float maxScale);
// One pinch step: the scale follows the ratio of the fingers' distances d
// and d0 (now and before), by at most 0.15 a step, kept within minScale and
// 1.5; fingers that were on one point leave the scale as it is.
void galaxyMapPinchScale(sg::SGNode* layer, sg::SGPoint d, sg::SGPoint d0, float minScale);
// One drag step of the touch: the layer glides with the finger over
// kGalaxyDragSeconds and the dragged distance grows by the finger's move in
// window points; true when this step turns a click into a drag.
constexpr float kGalaxyDragSeconds = 0.1f;
bool galaxyMapDragStep(sg::SGNode* layer, sg::SGTouch* touch, float& dragDistance, float threshold);
// The touches that ended leave the active list and the pinch pair.
void galaxyMapForgetTouches(sg::SGSet* touches, std::vector<sg::SGTouch*>& active, sg::SGTouch*& first,
                            sg::SGTouch*& second);
