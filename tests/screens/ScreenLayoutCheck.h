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
#include "support/SGTestFrameCapture.h"

namespace sg {
class SGNode;
}

namespace screentest {

// The window sizes a player may have: the frame size the view is given.
struct WindowCase {
    const char* name;  // used in the picture's file name
    int width;
    int height;
    // The game scale the player asked for in the options, in percent; -1
    // for none (the default).
    int scale = -1;
};

// The design size the game lays its screens out in for a window, at the
// window's game scale.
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
// window's pixels: the bottom row of the letters standing on a line, drawn
// half a pixel tall or more, must reach the middle of a pixel (else it is
// not drawn: an "E" reads as an "F"); a line of text must not touch or overlap a gauge's bar it is not
// written on, nor be written over a picture that carries words of
// its own; and no thin upright rule (a column's divider) may cross or touch
// its letters.
std::vector<std::string> letterFaults(sg::SGNode* scene, sg::SGNode* root, float scale, const sg::SGPoint& origin);

// What is wrong with the lists below root that hold items, one line a
// fault: every shown cell of a table (every item of a grid) must draw pixels
// that differ from what lies behind the table. drawn is the frame of the
// scene as it stands; redraw draws the scene again at the same moment, for
// the frame with a table hidden. The view's scale and origin map the cells to
// pixels. Empty when drawn is (GL cannot draw offscreen).
std::vector<std::string> emptyCellFaults(sg::SGNode* root, const sgtest::DrawnFrame& drawn, float scale,
                                         const sg::SGPoint& origin, const std::function<void()>& redraw);

// What of the screens behind root shows through root's panels, one line a
// fault: a label of another screen that lies under a panel of root drawn
// over it must not change the pixels there (a modal panel hides, or dims to
// unreadable, what lies behind it). drawn and redraw as above; the labels
// are hidden for the frame redrawn without them. Empty when drawn is.
std::vector<std::string> showThroughFaults(sg::SGNode* scene, sg::SGNode* root, const sgtest::DrawnFrame& drawn,
                                           float scale, const sg::SGPoint& origin,
                                           const std::function<void()>& redraw);

// Where a header band's ink runs through the letters written over it, one
// line a fault: hidden, a band of root must leave the letters of every label
// drawn over it as they were, but for its faint tint (a line of the band
// through a name cuts its letters at some window size or other). drawn and
// redraw as above; empty when drawn is.
std::vector<std::string> bandInkFaults(sg::SGNode* scene, sg::SGNode* root, const sgtest::DrawnFrame& drawn,
                                       float scale, const sg::SGPoint& origin, const std::function<void()>& redraw);
// Writes a drawn frame as a PNG picture for people to look at; false when
// the frame is empty or the file cannot be written (the faults above do not
// depend on it).
bool writeScreenshot(const std::string& path, const sgtest::DrawnFrame& drawn);

}  // namespace screentest
