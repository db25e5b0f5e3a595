#pragma once

// Pictures of what the running scene draws, read back from an offscreen
// framebuffer, and comparisons of their regions: a test sees whether a node
// shows by drawing the frame with and without it.

#include <functional>
#include <vector>

#include "base/SGGeometry.h"
#include "support/SGTestGLContext.h"

namespace sg {
class SGDirector;
class SGNode;
}

namespace sgtest {

// A drawn frame: rows from the bottom, as GL counts them, 4 bytes a pixel.
struct DrawnFrame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    bool empty() const { return rgba.empty(); }
    Pixel at(int x, int y) const;
};

// While it lives, nothing drawn is scissored away: a frame a check reads is
// drawn whole, even one read inside ScreenTest::tick, whose frames draw one
// pixel. The scissor the frame found comes back after.
class WholeFrame {
public:
    WholeFrame();
    ~WholeFrame();
    WholeFrame(const WholeFrame&) = delete;
    WholeFrame& operator=(const WholeFrame&) = delete;

private:
    bool m_scissored = false;
};

// Runs draw (a director frame, say) into a framebuffer of the pixel size
// cleared to opaque black, and reads it back; empty when GL has no
// framebuffers.
DrawnFrame drawOffscreen(int pixelWidth, int pixelHeight, const std::function<void()>& draw);
// The same, read back only inside the rectangle, in pixels (widened to whole
// pixels and cut to the frame): a check that compares a few regions of two
// frames reads its second frame there alone. The pixels inside are those
// drawOffscreen gives; the rest of the frame holds zeros. Empty when the
// rectangle misses the frame (the frame is drawn all the same).
DrawnFrame drawOffscreenWithin(int pixelWidth, int pixelHeight, const sg::SGRect& pixels,
                               const std::function<void()>& draw);

// The GL name of an offscreen framebuffer of the pixel size (one RGBA colour
// buffer, its pixels left from the last drawing), kept for the next drawing
// of that size in the current context; 0 when GL has no framebuffers.
unsigned int offscreenFramebuffer(int pixelWidth, int pixelHeight);

// The share (0 to 1) of the pixels inside the rectangle, in pixels, whose
// colour differs between the two frames by more than the tolerance in some
// channel. Pixels outside either frame do not count.
float differingShare(const DrawnFrame& a, const DrawnFrame& b, const sg::SGRect& pixels, int tolerance = 24);

// While it lives, the director draws into a test view of the window's size
// at one pixel a point, to be read back; afterwards it has no view again.
class WindowSizeView {
public:
    explicit WindowSizeView(sg::SGDirector* director);
    ~WindowSizeView();
    WindowSizeView(const WindowSizeView&) = delete;
    WindowSizeView& operator=(const WindowSizeView&) = delete;
    // The frame redraw draws.
    DrawnFrame drawn(const std::function<void()>& redraw) const;

private:
    sg::SGDirector* m_director;
};

// Of the part of a text that a cover (a node of the same parent, drawn after
// it) lies over, the share whose pixels change when the text is hidden: how
// much of its letters read through the cover, the running scene drawn by
// redraw in a view of the window's size.
float shareReadingThrough(sg::SGDirector* director, sg::SGNode* text, sg::SGNode* cover,
                          const std::function<void()>& redraw);

}  // namespace sgtest
