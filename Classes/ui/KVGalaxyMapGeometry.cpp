/*
 * Converts between the tile grid and map positions, and applies one pan, zoom, pinch or drag step
 * to a layer the caller passes in. The struct holds only the grid and the HUD rectangles; the free
 * functions keep no state of their own and hand results back through their arguments. resize must
 * come before a conversion, because the tile sizes start at 0 and are divided by.
 */
#include "ui/KVGalaxyMapGeometry.h"

#include <algorithm>
#include <cmath>

#include "actions/SGMoveBy.h"
#include "base/SGSet.h"
#include "director/SGDirector.h"
#include "platform/SGTouch.h"
#include "nodes/SGNode.h"

void KVGalaxyMapGeometry::resize(int width, int height, float tileW, float tileH)
{
    mapWidth = width;
    mapHeight = height;
    tileWidth = tileW;
    tileHeight = tileH;
}

bool KVGalaxyMapGeometry::isValidTileCoord(sg::SGPoint t) const
{
    return t.x >= 0 && t.x < mapWidth && t.y >= 0 && t.y < mapHeight;
}

// On 10 rows of 64-point tiles the map is 640 high, so position (130, 600) falls in column 2 and
// row 0, the top row: (640 - 600) / 64 is below 1. positionForTileCoord returns that tile's
// centre, (160, 608).
sg::SGPoint KVGalaxyMapGeometry::tileCoordForPosition(sg::SGPoint p) const
{
    const int x = static_cast<int>(p.x / tileWidth);
    const int y = static_cast<int>((static_cast<float>(mapHeight) * tileHeight - p.y) / tileHeight);
    return sg::SGPoint(static_cast<float>(x), static_cast<float>(y));
}

sg::SGPoint KVGalaxyMapGeometry::positionForTileCoord(sg::SGPoint t) const
{
    const int x = static_cast<int>(tileWidth * t.x + tileWidth * 0.5f);
    const int y = static_cast<int>(static_cast<float>(mapHeight) * tileHeight - tileHeight * t.y - tileHeight * 0.5f);
    return sg::SGPoint(static_cast<float>(x), static_cast<float>(y));
}

sg::SGPoint KVGalaxyMapGeometry::tileOfObject(float x, float y) const
{
    // With 10 rows of 64, an object at (130, 128) has corner tile 2, 2 from the bottom. The probe
    // at y 129 gives row 7 from the top; at y 128 exactly it would give row 8, one too low.
    const int cornerX = static_cast<int>(x / tileWidth);
    const int cornerY = static_cast<int>(y / tileHeight);
    // One point above the corner tile's bottom edge, so that the row flips
    // to the grid's rows from the top.
    return tileCoordForPosition(sg::SGPoint(static_cast<float>(cornerX) * tileWidth,
                                            static_cast<float>(cornerY) * tileHeight + 1.0f));
}

std::vector<sg::SGPoint> KVGalaxyMapGeometry::quadrantBlock(sg::SGPoint t) const
{
    // The tile itself comes first, then the ring around it. For tile (0, 0) four entries survive
    // the grid test: its own, (1, 0), (0, 1) and (1, 1).
    static const int kBlock[9][2] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    std::vector<sg::SGPoint> block;
    for (const auto& d : kBlock) {
        const sg::SGPoint at(t.x + static_cast<float>(d[0]), t.y + static_cast<float>(d[1]));
        if (isValidTileCoord(at)) {
            block.push_back(at);
        }
    }
    return block;
}

void KVGalaxyMapGeometry::setExclusionRects(float w, float h)
{
    // The rectangles are in window points with y from the bottom, so one starting at h - 65 lies
    // along the top edge. The assignment replaces the earlier set, which allows a call for a new
    // window size.
    exclusionRects = {
        sg::SGRect(0, h - 65, w, 65),     sg::SGRect(0, h / 2 - 50, 100, 100),     sg::SGRect(0, 0, 570, 95),
        sg::SGRect(w - 405, 0, 405, 95), sg::SGRect(0, 0, w, 45), sg::SGRect(w / 2 - 264, h - 108, 538, 50),
    };
}

bool KVGalaxyMapGeometry::isExcluded(sg::SGPoint g) const
{
    for (const sg::SGRect& r : exclusionRects) {
        if (r.containsPoint(g)) {
            return true;
        }
    }
    return false;
}

sg::SGPoint galaxyCentringPosition(sg::SGSize win, float scale, float scaleX, float scaleY, sg::SGPoint p,
                                   bool overlayOpen, int overlayWidth)
{
    // Half the window is multiplied by the scale as well, which suits a layer that scales about
    // the window's centre. For a 1000 x 800 window at scale 0.5 and p (700, 300) the result is
    // (250 - 350, 200 - 150), or (-100, 50).
    sg::SGPoint c(scale * win.width * 0.5f, scale * win.height * 0.5f);
    if (overlayOpen) {
        c.x += static_cast<float>(overlayWidth / 2);
    }
    return sg::SGPoint(c.x - scaleX * p.x, c.y - scaleY * p.y);
}

bool galaxyMapKeyPan(int keyCode, sg::SGPoint& by)
{
    // The step moves the layer, not the view: a positive x shifts the map right and uncovers what
    // lies to the left. For a key not listed, by is left untouched.
    switch (keyCode) {
    case 37: case 100: by = {64, 0}; return true;
    case 38: case 104: by = {0, -64}; return true;
    case 39: case 102: by = {-64, 0}; return true;
    case 40: case 98: by = {0, 64}; return true;
    case 97: by = {64, 64}; return true;
    case 99: by = {-64, 64}; return true;
    case 103: by = {64, -64}; return true;
    case 105: by = {-64, -64}; return true;
    default: return false;
    }
}

void galaxyMapZoom(sg::SGNode* layer, float step, float minScale, float maxScale)
{
    const float s0 = layer->getScale();
    // The limit is tested before the step is added, so the last step may end beyond it: from 1.45
    // with step 0.1 and maximum 1.5 the scale becomes 1.55.
    if (step > 0.0f ? maxScale > s0 : s0 > minScale) {
        layer->setScale(s0 + step);
        // The position grows by the same ratio as the scale. Without an overlay,
        // galaxyCentringPosition is proportional to a uniform scale too, so a centred map point
        // stays centred through a zoom.
        layer->setPosition(
            sg::SGPoint(layer->getPositionX() * layer->getScale() / s0, layer->getPositionY() * layer->getScale() / s0));
    }
}

void galaxyMapPinchScale(sg::SGNode* layer, sg::SGPoint d, sg::SGPoint d0, float minScale)
{
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    const float dist0 = std::sqrt(d0.x * d0.x + d0.y * d0.y);
    const float s0 = layer->getScale();
    float s = dist0 > 0 ? s0 * dist / dist0 : s0;
    // Fingers going from 200 to 300 apart ask for 1.5 times the scale; from 1.0 this step stops at
    // 1.15. The absolute limits are applied last and so win over the step limit; minScale must not
    // exceed 1.5 for that clamp to be valid.
    s = std::clamp(s, s0 - 0.15f, s0 + 0.15f);
    s = std::clamp(s, minScale, 1.5f);
    if (s != s0) {
        layer->setScale(s);
        layer->setPosition(sg::SGPoint(layer->getPositionX() * s / s0, layer->getPositionY() * s / s0));
    }
}

bool galaxyMapDragStep(sg::SGNode* layer, sg::SGTouch* touch, float& dragDistance, float threshold)
{
    // The finger's move in the layer's own points, times its scale: the map
    // point under the finger stays under it at any zoom.
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    const sg::SGPoint glNow = touch->getLocation();
    const sg::SGPoint glBefore = director->convertToGL(touch->getPreviousLocationInView());
    const sg::SGPoint now = layer->convertToNodeSpace(glNow);
    const sg::SGPoint before = layer->convertToNodeSpace(glBefore);
    const float s = layer->getScale();
    const sg::SGPoint glide((now.x - before.x) * s, (now.y - before.y) * s);
    layer->runAction(sg::SGMoveBy::create(kGalaxyDragSeconds, glide));
    // The state before the move is kept so that only the crossing step returns true: with
    // threshold 10, going from 8 to 13 does, and the next step does not.
    const bool wasClick = dragDistance <= threshold;
    const float dx = glNow.x - glBefore.x;
    const float dy = glNow.y - glBefore.y;
    dragDistance += std::sqrt(dx * dx + dy * dy);
    return wasClick && dragDistance > threshold;
}

void galaxyMapForgetTouches(sg::SGSet* touches, std::vector<sg::SGTouch*>& active, sg::SGTouch*& first,
                            sg::SGTouch*& second)
{
    // Touches are matched by address. A remaining second finger is not moved up into the first
    // slot; that slot stays null until the caller fills it.
    for (sg::SGObject* object : *touches) {
        if (object == first) {
            first = nullptr;
        }
        if (object == second) {
            second = nullptr;
        }
        active.erase(std::remove(active.begin(), active.end(), object), active.end());
    }
}
