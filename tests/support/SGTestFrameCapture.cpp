/*
 * Draws a scene into a framebuffer away from the window, reads its pixels back and measures how
 * much of an area differs between two such pictures. The drawing functions share one cached
 * framebuffer, bind it for the callback, read it, then bind framebuffer 0 and put the old viewport
 * back. A temporary view makes the director draw at its own window size, so that world coordinates
 * can serve as picture pixels. On top of these, a text's legibility through a cover is found by
 * drawing with and without the text.
 */
#include "support/SGTestFrameCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "director/SGDirector.h"
#include "nodes/SGNode.h"
#include "platform/SGGL.h"

namespace sgtest {

// Rows run from the bottom up, as glReadPixels delivers them, four bytes to a pixel: in a picture
// 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Nothing checks the range, so x and y must
// lie inside the picture.
Pixel DrawnFrame::at(int x, int y) const
{
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

namespace {

// The framebuffer of the last size drawn, kept for the next picture: a test
// draws many pictures of one size, and a new one each time had the driver
// allocate and clear a window's worth of memory for every picture.
struct Offscreen {
    SDL_GLContext context = nullptr;
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
};
Offscreen s_offscreen;

// The kept framebuffer, made anew when the size or the GL context changed.
const Offscreen& offscreenOf(int pixelWidth, int pixelHeight)
{
    // The context is part of the key because a framebuffer name belongs to the context that made
    // it; the size alone could match a name that is stale.
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (s_offscreen.framebuffer != 0 && s_offscreen.context == context && s_offscreen.width == pixelWidth &&
        s_offscreen.height == pixelHeight) {
        return s_offscreen;
    }
    // Another context's names mean nothing in this one: they are only forgotten.
    if (s_offscreen.framebuffer != 0 && s_offscreen.context == context) {
        glDeleteRenderbuffers(1, &s_offscreen.colour);
        glDeleteFramebuffers(1, &s_offscreen.framebuffer);
    }
    s_offscreen = Offscreen{context, pixelWidth, pixelHeight, 0, 0};
    glGenFramebuffers(1, &s_offscreen.framebuffer);
    glGenRenderbuffers(1, &s_offscreen.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, s_offscreen.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixelWidth, pixelHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, s_offscreen.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s_offscreen.colour);
    // A newly made framebuffer is left unbound, while a reused one leaves the binding as it was,
    // so callers bind the result themselves.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return s_offscreen;
}

}  // namespace

// Returns 0 when framebuffers can't be had or the size is empty. The name stays valid only until a
// picture of another size is asked for, which deletes it.
unsigned int offscreenFramebuffer(int pixelWidth, int pixelHeight)
{
    if (glGenFramebuffers == nullptr || pixelWidth <= 0 || pixelHeight <= 0) {
        return 0;
    }
    return offscreenOf(pixelWidth, pixelHeight).framebuffer;
}

// Remembers whether the scissor test was on, so that the destructor turns it on again only in that
// case; the scissor box itself is not touched.
WholeFrame::WholeFrame() : m_scissored(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE)
{
    glDisable(GL_SCISSOR_TEST);
}

WholeFrame::~WholeFrame()
{
    if (m_scissored) {
        glEnable(GL_SCISSOR_TEST);
    }
}

// The callback must leave this framebuffer bound, since the pixels are read from whatever is bound
// when it returns. It must therefore not start another offscreen drawing, which ends with
// framebuffer 0 bound.
DrawnFrame drawOffscreen(int pixelWidth, int pixelHeight, const std::function<void()>& draw)
{
    DrawnFrame frame;
    if (glGenFramebuffers == nullptr || pixelWidth <= 0 || pixelHeight <= 0) {
        return frame;
    }
    GLint oldViewport[4];
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    const Offscreen& offscreen = offscreenOf(pixelWidth, pixelHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen.framebuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, pixelWidth, pixelHeight);
        // Comes before the clear because glClear obeys the scissor too: pixels outside the box
        // would keep the previous picture in the reused framebuffer.
        const WholeFrame whole;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        frame.width = pixelWidth;
        frame.height = pixelHeight;
        frame.rgba.resize(static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    return frame;
}

// Draws the whole picture but reads back only the given area, which saves copying the rest. The
// frame still has the full size, so coordinates mean the same as in a complete picture; pixels
// outside the area stay zero.
DrawnFrame drawOffscreenWithin(int pixelWidth, int pixelHeight, const sg::SGRect& pixels,
                               const std::function<void()>& draw)
{
    DrawnFrame frame;
    if (glGenFramebuffers == nullptr || pixelWidth <= 0 || pixelHeight <= 0) {
        return frame;
    }
    // Rounded outwards so that partly covered pixels are included, then cut to the picture: 10.4
    // to 20.2 reads columns 10 up to, but not including, 21.
    const int x0 = std::max(0, static_cast<int>(std::floor(pixels.getMinX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(pixels.getMinY())));
    const int x1 = std::min(pixelWidth, static_cast<int>(std::ceil(pixels.getMaxX())));
    const int y1 = std::min(pixelHeight, static_cast<int>(std::ceil(pixels.getMaxY())));
    GLint oldViewport[4];
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    const Offscreen& offscreen = offscreenOf(pixelWidth, pixelHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen.framebuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, pixelWidth, pixelHeight);
        // Drawn whole: a screen may draw into a texture on the way (a
        // veil, a blur) that a scissor would cut.
        const WholeFrame whole;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        if (x0 < x1 && y0 < y1) {
            frame.width = pixelWidth;
            frame.height = pixelHeight;
            frame.rgba.resize(static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight) * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // Makes GL step a full picture row between the area's rows, so that each lands in its
            // own place. It is set back to 0 afterwards, or a later read of another width would be
            // laid out with this stride.
            glPixelStorei(GL_PACK_ROW_LENGTH, pixelWidth);
            glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                         &frame.rgba[(static_cast<size_t>(y0) * static_cast<size_t>(pixelWidth) +
                                      static_cast<size_t>(x0)) * 4]);
            glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    return frame;
}

// The area is rounded to whole pixels and cut to what both pictures cover. A pixel counts once if
// its red, green or blue differs by more than the tolerance; alpha is ignored. In a 10 by 10 area,
// 25 such pixels give 0.25, and an empty area gives 0.
float differingShare(const DrawnFrame& a, const DrawnFrame& b, const sg::SGRect& pixels, int tolerance)
{
    const int width = std::min(a.width, b.width);
    const int height = std::min(a.height, b.height);
    const int x0 = std::max(0, static_cast<int>(std::lround(pixels.getMinX())));
    const int y0 = std::max(0, static_cast<int>(std::lround(pixels.getMinY())));
    const int x1 = std::min(width, static_cast<int>(std::lround(pixels.getMaxX())));
    const int y1 = std::min(height, static_cast<int>(std::lround(pixels.getMaxY())));
    if (x1 <= x0 || y1 <= y0) {
        return 0.0f;
    }
    int differing = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Pixel p = a.at(x, y);
            const Pixel q = b.at(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(p[c] - q[c]) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return static_cast<float>(differing) / static_cast<float>((x1 - x0) * (y1 - y0));
}

// Frame and design size are both the director's window size, so one design unit comes out as one
// pixel.
WindowSizeView::WindowSizeView(sg::SGDirector* director) : m_director(director)
{
    const sg::SGSize win = director->getWinSize();
    auto* view = new SGTestGLView(SGTestGLContext::shared());
    view->setFrameSize(win.width, win.height);
    director->setOpenGLView(view);
    view->setDesignResolutionSize(win.width, win.height, sg::kSGResolutionFixedHeight);
    director->setProjection(sg::kSGDirectorProjection2D);
}

WindowSizeView::~WindowSizeView()
{
    m_director->setOpenGLView(nullptr);
}

DrawnFrame WindowSizeView::drawn(const std::function<void()>& redraw) const
{
    const sg::SGSize win = m_director->getWinSize();
    return drawOffscreen(static_cast<int>(win.width), static_cast<int>(win.height), redraw);
}

// Both boxes are in their parents' coordinates, so text and cover need parents that share one
// space. A text from x 100 to 200 under a cover from 150 to 300 is compared from 150 to 200. Only
// the corner is converted to world space, the width and height being taken as they are, which fits
// parents that neither scale nor rotate.
float shareReadingThrough(sg::SGDirector* director, sg::SGNode* text, sg::SGNode* cover,
                          const std::function<void()>& redraw)
{
    const sg::SGRect c = cover->boundingBox();
    const sg::SGRect t = text->boundingBox();
    const float left = std::max(c.getMinX(), t.getMinX());
    const float bottom = std::max(c.getMinY(), t.getMinY());
    const sg::SGPoint origin = text->getParent()->convertToWorldSpace(sg::SGPoint(left, bottom));
    const sg::SGRect under(origin.x, origin.y, std::min(c.getMaxX(), t.getMaxX()) - left,
                           std::min(c.getMaxY(), t.getMaxY()) - bottom);
    const WindowSizeView view(director);
    const bool shown = text->isVisible();
    // The text's visibility must be the only change between the two drawings, as anything else
    // that moves under the cover would count as text showing through. A text hidden from the start
    // is in neither picture, and its earlier state is put back afterwards.
    const DrawnFrame with = view.drawn(redraw);
    text->setVisible(false);
    const DrawnFrame without = view.drawn(redraw);
    text->setVisible(shown);
    return differingShare(with, without, under);
}

}  // namespace sgtest
