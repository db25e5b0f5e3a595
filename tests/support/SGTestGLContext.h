#pragma once

#include <array>
#include <functional>

#include "platform/SGGLViewProtocol.h"
#include "support/SGTestWants.h"

struct SDL_Window;

namespace sg {
class SGDirector;
}

namespace sgtest {

// A hidden SDL window with a GL 2.x compatibility context and GLEW loaded,
// shared by every GL test of one test program. Without a display (no X
// server) it is unavailable and GL tests skip themselves.
class SGTestGLContext {
public:
    // The one context, made current; null when no GL context can be had.
    static SGTestGLContext* shared();

    SGTestGLContext(const SGTestGLContext&) = delete;
    SGTestGLContext& operator=(const SGTestGLContext&) = delete;

    void makeCurrent();
    void swapBuffers();
    // While held (the frames of a screen test, whose pixels are read where
    // they were drawn), a view's swap finishes the frame's draws without
    // presenting the hidden window: presenting copied the window to the X
    // server at every frame, an eighth of a screen test's time.
    class HeldPresentation {
    public:
        HeldPresentation();
        ~HeldPresentation();
        HeldPresentation(const HeldPresentation&) = delete;
        HeldPresentation& operator=(const HeldPresentation&) = delete;

    private:
        bool m_wasHeld;
    };
    static bool presentationHeld();
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    SGTestGLContext() = default;
    ~SGTestGLContext();
    bool open(int width, int height);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// A view on the test context's window: frame and design size are the
// window's, swapBuffers swaps the window. The director owns it once attached
// (and deletes it when another view, or none, is attached).
class SGTestGLView : public sg::SGGLViewProtocol {
public:
    explicit SGTestGLView(SGTestGLContext* context);

    void end() override
    {
        if (onEnd) {
            onEnd(this);
        }
        delete this;
    }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override;
    void setIMEKeyboardState(bool open) override {}

    int swapCount() const { return m_swapCount; }

    // Called by end() just before the view deletes itself.
    std::function<void(SGTestGLView*)> onEnd;

private:
    SGTestGLContext* m_context;
    int m_swapCount = 0;
};

// Gives the director a view on the shared test window with a 2D projection
// (one point a window pixel) and clears the window to opaque black.
void attachTestView2D(sg::SGDirector* director);

// A window pixel as r, g, b, a (0 to 255); y counts from the bottom row, as
// GL has it.
using Pixel = std::array<int, 4>;
Pixel readPixel(int x, int y);

}  // namespace sgtest

// Skips the current test when there is no display to open a GL context on
// (a run that promised one ends there instead).
#define SG_REQUIRE_GL_CONTEXT()                                              \
    do {                                                                     \
        if (::sgtest::SGTestGLContext::shared() == nullptr) {                \
            SG_SKIP_FOR_WANT_OF("no display: GL context unavailable");       \
        }                                                                    \
    } while (0)
