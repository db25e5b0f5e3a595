/*
 * Opens one hidden SDL window with a GL 2.1 context on first demand and hands the same one to
 * every later caller, made current again. A view on it takes the window's size as its frame and
 * counts its swaps, which either present the window or merely flush, by a file-wide flag that
 * scoped holders raise and put back. The context must exist before a view is attached, as the view
 * reads its size at once.
 */
#include "support/SGTestGLContext.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "platform/SGGLFunctions.h"

namespace sgtest {

namespace {

constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 320;

SGTestGLContext* s_context = nullptr;
bool s_tried = false;
bool s_presentationHeld = false;

}  // namespace

SGTestGLContext* SGTestGLContext::shared()
{
    // One attempt per process: a failure is remembered too, so later calls return null without
    // starting SDL again.
    if (!s_tried) {
        s_tried = true;
        auto* context = new SGTestGLContext();
        if (context->open(kWindowWidth, kWindowHeight)) {
            // Kept open until the process ends: closing it unloads the driver,
            // whose leftovers would then show up as leaks of unknown modules.
            s_context = context;
        } else {
            delete context;
        }
    }
    if (s_context != nullptr) {
        s_context->makeCurrent();
    }
    return s_context;
}

bool SGTestGLContext::open(int width, int height)
{
    const char* display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY both count as no display. This return is silent, while the
    // later failures print their reason.
    if (display == nullptr || display[0] == '\0') {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "GL test context: %s\n", SDL_GetError());
        return false;
    }
    // SDL applies these when it creates the window and the context, so they are set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    m_window = SDL_CreateWindow("sg GL test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_window == nullptr) {
        std::fprintf(stderr, "GL test context: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        std::fprintf(stderr, "GL test context: %s\n", SDL_GetError());
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    // Loading needs the context current. If it fails, window and context stay set for the
    // destructor, which shared() runs by deleting the object.
    const std::string lacking = sg::SGGLFunctions::load();
    if (!lacking.empty()) {
        std::fprintf(stderr, "GL test context: %s\n", lacking.c_str());
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

SGTestGLContext::~SGTestGLContext()
{
    if (m_context != nullptr) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SGTestGLContext::makeCurrent()
{
    SDL_GL_MakeCurrent(m_window, m_context);
}

void SGTestGLContext::swapBuffers()
{
    SDL_GL_SwapWindow(m_window);
}

// Keeping the earlier state lets holds nest: an inner one ends with the flag still true, and the
// outermost puts back false.
SGTestGLContext::HeldPresentation::HeldPresentation() : m_wasHeld(s_presentationHeld)
{
    s_presentationHeld = true;
}

SGTestGLContext::HeldPresentation::~HeldPresentation()
{
    s_presentationHeld = m_wasHeld;
}

bool SGTestGLContext::presentationHeld()
{
    return s_presentationHeld;
}

SGTestGLView::SGTestGLView(SGTestGLContext* context) : m_context(context)
{
    setFrameSize(static_cast<float>(context->width()), static_cast<float>(context->height()));
}

void SGTestGLView::swapBuffers()
{
    // Counted before the choice, so the count is the same with or without a hold.
    ++m_swapCount;
    if (SGTestGLContext::presentationHeld()) {
        glFlush();
    } else {
        m_context->swapBuffers();
    }
}

void attachTestView2D(sg::SGDirector* director)
{
    director->setOpenGLView(new SGTestGLView(SGTestGLContext::shared()));
    director->setProjection(sg::kSGDirectorProjection2D);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

Pixel readPixel(int x, int y)
{
    // The zeros stay if GL refuses the read. The pixel comes from whichever framebuffer is bound
    // for reading.
    GLubyte rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace sgtest
