#pragma once

// Checks a player's view of a screen: every menu item and text field lies
// inside the window and is not covered by a picture drawn above it, and no
// label runs out of the box it is written in. Works on node rectangles and
// the order the scene graph draws in; a picture of the window is written
// beside for people who would rather look.

#include <functional>
#include <string>
#include <vector>

#include "base/SGGeometry.h"

namespace sg {
class SGNode;
}

namespace screentest {

// The window sizes a player may have: the frame size the view is given.
struct WindowCase {
    const char* name;  // used in the picture's file name
    int width;
    int height;
};

// The design size the game lays its screens out in for a window (the
// interface scale left at its default).
sg::SGSize designSizeFor(const WindowCase& window);

// A node's content rectangle in world coordinates.
sg::SGRect worldBox(sg::SGNode* node);

// Whether the node and all its ancestors are visible and not faded out.
bool shownOnScreen(sg::SGNode* node);

// What is wrong with the screen below root, one line a fault. The scene is
// searched for pictures drawn above root's items.
std::vector<std::string> layoutFaults(sg::SGNode* scene, sg::SGNode* root, const sg::SGSize& window);

// What is wrong with the letters of the labels below root, one line a
// fault, with the view's scale and origin mapping design points to the
// window's pixels: the bottom row of the letters standing on a line must
// cover the middle of a pixel (else it is not drawn: an "E" reads as an
// "F"); a line of text must not touch or overlap a gauge's bar it is not
// written on, nor be written over a picture that carries words of
// its own; and no thin upright rule (a column's divider) may cross or touch
// its letters.
std::vector<std::string> letterFaults(sg::SGNode* scene, sg::SGNode* root, float scale, const sg::SGPoint& origin);

// What is wrong with the lists below root that hold items, one line a
// fault: every shown cell of a table (every item of a grid) must draw pixels
// that differ from what lies behind the table. draw runs one frame of the
// scene; the table is hidden for the frame drawn without it. The window's
// pixel size and the view's scale map the cells to pixels. Empty when GL
// cannot draw offscreen.
std::vector<std::string> emptyCellFaults(sg::SGNode* root, int pixelWidth, int pixelHeight, float scale,
                                         const sg::SGPoint& origin, const std::function<void()>& draw);

// What of the screens behind root shows through root's panels, one line a
// fault: a label of another screen that lies under a panel of root drawn
// over it must not change the pixels there (a modal panel hides, or dims to
// unreadable, what lies behind it). draw runs one frame of the scene; the
// labels are hidden for the frame drawn without them. Empty when GL cannot draw
// offscreen.
std::vector<std::string> showThroughFaults(sg::SGNode* scene, sg::SGNode* root, int pixelWidth, int pixelHeight,
                                           float scale, const sg::SGPoint& origin, const std::function<void()>& draw);

// Draws the running scene into an offscreen picture of the window's pixel
// size and writes it as a PNG; false when GL cannot (the faults above do not
// depend on it).
bool writeScreenshot(const std::string& path, int pixelWidth, int pixelHeight, const std::function<void()>& draw);

}  // namespace screentest
