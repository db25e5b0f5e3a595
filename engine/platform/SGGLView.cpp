#include "platform/SGGLView.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "director/SGMessageBox.h"
#include "input/SGIMEDispatcher.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeypadDispatcher.h"
#include "platform/SGApplication.h"
#include "platform/SGDisplayLoss.h"
#include "platform/SGGL.h"
#include "platform/SGGLFunctions.h"
#include "platform/SGInputTranslator.h"

namespace sg {

namespace {

std::unique_ptr<SGGLView> s_sharedView;

void (*s_startStepObserver)(const char*) = nullptr;

std::string s_lastCreateFailure;

// A GL start-up failure: shown to the user, and kept as the reason.
void tellGLFailure(const char* text, const char* title)
{
    s_lastCreateFailure = text != nullptr ? text : "";
    SGMessageBox(text, title);
}

// Keeps the reason of a failed create for the caller and logs it.
void noteCreateFailure(const std::string& reason)
{
    s_lastCreateFailure = reason;
    SGLog("%s", reason.c_str());
}

void reachedStartStep(const char* step)
{
    if (s_startStepObserver != nullptr) {
        s_startStepObserver(step);
    }
}

// The window size before the program entry sizes it.
constexpr int kInitialWindowSide = 1000;

// Holds the video subsystem for a query made while no window holds it.
class VideoScope {
public:
    VideoScope() : m_ok(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoScope()
    {
        if (m_ok) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    VideoScope(const VideoScope&) = delete;
    VideoScope& operator=(const VideoScope&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

bool desktopMode(int display, SDL_DisplayMode* mode)
{
    return SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, mode) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation and teardown

SGGLView* SGGLView::sharedOpenGLView()
{
    if (!s_sharedView) {
        auto view = std::make_unique<SGGLView>();
        if (!view->create()) {
            return nullptr;
        }
        s_sharedView = std::move(view);
    }
    return s_sharedView.get();
}

SGGLView* SGGLView::sharedOpenGLViewIfAny()
{
    return s_sharedView.get();
}

SGGLView::SGGLView()
{
    setViewName("SGEngine");
    m_translator = std::make_unique<SGInputTranslator>(*this, *this);
}

SGGLView::~SGGLView()
{
    destroyWindow();
    // Deleted by its owner rather than through end(): forget it all the same.
    if (s_sharedView.get() == this) {
        (void)s_sharedView.release();
    }
}

bool SGGLView::create()
{
    if (m_window != nullptr) {
        return true;
    }
    s_lastCreateFailure.clear();
    // From the first connection to the display on, its loss ends the program
    // as it does in play; the GL driver's faults on a dead connection too.
    SGDisplayLossScope::watchFromNowOn();
    const SGDisplayStartScope startGuard;
    reachedStartStep("start");
    // The video system, once up, stays up for the rest of the process: the
    // program has one window, and shutting it down would close the display
    // connection and unload the GL driver mid-run.
    static bool videoStarted = false;
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (SGDisplayStartScope::displayIsGone()) {
                // A display this process had reached went away first.
                SGDisplayStartScope::endForLostDisplay();
            }
            noteCreateFailure(std::string("Cannot start the video system: ") + SDL_GetError());
            return false;
        }
        videoStarted = true;
    }
    // Without a display it can open, SDL falls back on a driver that shows
    // nothing, and the game would run unseen for ever. Only a driver asked
    // for by name may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        if (SGDisplayStartScope::displayIsGone()) {
            // This process had reached it: it went away meanwhile.
            SGDisplayStartScope::endForLostDisplay();
        }
        noteCreateFailure(std::string("No display to open the window on (the video system found only its ") + driver +
                          " driver)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
        return false;
    }
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        SGDisplayStartScope::noteDisplayAnswered();
    }
    // The video system's start-up may have put a handler of its own in place.
    SGDisplayLossScope::watchFromNowOn();
    reachedStartStep("video");

    // A compatibility context of at least 2.0: the engine draws with shaders
    // and still uses the fixed-function entry points that come with it.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // Hidden until the loop starts; sized by the program, never by the user;
    // coordinates in pixels (no high-DPI flag).
    m_window = SDL_CreateWindow(getViewName(), 0, 0, kInitialWindowSide, kInitialWindowSide,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_window == nullptr) {
        noteCreateFailure(std::string("Cannot create the window: ") + SDL_GetError());
        destroyWindow();
        return false;
    }
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(m_window, &system) && system.subsystem == SDL_SYSWM_X11) {
        SGDisplayStartScope::noteDisplayAnswered(ConnectionNumber(system.info.x11.display));
    }
    reachedStartStep("window");
    if (!initGL()) {
        if (s_lastCreateFailure.empty()) {
            noteCreateFailure(std::string("Cannot make the window's OpenGL context: ") + SDL_GetError());
        }
        destroyWindow();
        return false;
    }
    reachedStartStep("context");
    SGDisplayLossScope::watchFromNowOn();
    return true;
}

std::string SGGLView::lastCreateFailure()
{
    return s_lastCreateFailure;
}

void SGGLView::setStartStepObserver(void (*observer)(const char* step))
{
    s_startStepObserver = observer;
}

bool SGGLView::initGL()
{
    m_glContext = SDL_GL_CreateContext(m_window);
    if (m_glContext == nullptr) {
        char text[512];
        std::snprintf(text, sizeof(text),
                      "No OpenGL context could be created (%s). Please upgrade the driver of your video card.",
                      SDL_GetError());
        tellGLFailure(text, "OpenGL error");
        return false;
    }
    if (SDL_GL_MakeCurrent(m_window, m_glContext) != 0) {
        tellGLFailure(SDL_GetError(), "OpenGL error");
        destroyGL();
        return false;
    }

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!isGLVersionSupported(version)) {
        char text[512];
        std::snprintf(text, sizeof(text),
                      "OpenGL 2.0 or higher is required, because the game draws with shaders (your version is "
                      "%s). Please upgrade the driver of your video card.",
                      version != nullptr ? version : "unknown");
        tellGLFailure(text, "OpenGL version too old");
        destroyGL();
        return false;
    }

    // Swaps wait for the display when the driver can.
    SDL_GL_SetSwapInterval(1);

    const std::string lacking = SGGLFunctions::load();
    if (!lacking.empty()) {
        tellGLFailure(lacking.c_str(), "OpenGL error");
        destroyGL();
        return false;
    }

    // Point sprites take their size from the vertex program.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    return true;
}

bool SGGLView::isGLVersionSupported(const char* version)
{
    return SGGLFunctions::majorVersion(version) >= 2;
}

void SGGLView::destroyGL()
{
    if (m_glContext != nullptr) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_glContext);
        m_glContext = nullptr;
    }
}

void SGGLView::destroyWindow()
{
    destroyGL();
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
}

void SGGLView::end()
{
    destroyWindow();
    // The window is gone: the application loop leaves on its next pass.
    SGApplication::postQuitMessage(0);
    if (s_sharedView.get() == this) {
        s_sharedView.reset();  // deletes this view
    }
}

bool SGGLView::isOpenGLReady()
{
    return m_window != nullptr && m_glContext != nullptr;
}

void SGGLView::swapBuffers()
{
    if (m_window != nullptr) {
        SDL_GL_SwapWindow(m_window);
    }
}

// ---------------------------------------------------------------------------
// Size and position

void SGGLView::setFrameSize(float width, float height)
{
    SGGLViewProtocol::setFrameSize(width, height);
    resize(static_cast<int>(width), static_cast<int>(height));
    centerWindow();
}

void SGGLView::resize(int width, int height)
{
    if (m_window == nullptr) {
        return;
    }
    if (getFrameSize().width > 0.0f) {
        SDL_SetWindowTitle(m_window, getViewName());
    }
    // SDL sizes the client area; the frame adds its own margins.
    if (width > 0 && height > 0) {
        SDL_SetWindowSize(m_window, width, height);
    }
}

void SGGLView::centredPosition(int dx, int dy, int dw, int dh, int w, int h, int* x, int* y)
{
    *x = dx + (dw - w) / 2;
    *y = dy + (dh - h) / 2;
    if (*x < 1) {
        *x = dx;
    }
    if (*y < 1) {
        *y = dy;
    }
}

void SGGLView::centerWindow()
{
    if (m_window == nullptr || isFullscreen()) {
        return;
    }
    const int display = SDL_GetWindowDisplayIndex(m_window);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;  // no window manager: no frame
    }
    int x = 0;
    int y = 0;
    centredPosition(bounds.x, bounds.y, bounds.w, bounds.h, width + left + right, height + top + bottom, &x, &y);
    // SDL places the client area; the frame goes around it.
    SDL_SetWindowPosition(m_window, x + left, y + top);
}

void SGGLView::show()
{
    if (m_window != nullptr) {
        SDL_ShowWindow(m_window);
    }
}

bool SGGLView::setWindowIcon(const unsigned char* rgba, int width, int height)
{
    if (m_window == nullptr || rgba == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    // The surface only borrows the pixels; SDL copies them into the icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
    return true;
}

bool SGGLView::enterFullscreen(int width, int height)
{
    if (m_window == nullptr) {
        return false;
    }
    if (width == 0 || height == 0) {
        width = getScreenWidth();
        height = getScreenHeight();
    }
    SDL_DisplayMode desktop;
    if (!desktopMode(SDL_GetWindowDisplayIndex(m_window), &desktop)) {
        SGLog("Full screen: no display mode: %s", SDL_GetError());
        return false;
    }
    SDL_ShowWindow(m_window);
    int result = 0;
    if (width == desktop.w && height == desktop.h) {
        // The desktop's own mode: no mode switch at all.
        result = SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Another size at the desktop's colour depth and refresh rate.
        SDL_DisplayMode mode = desktop;
        mode.w = width;
        mode.h = height;
        result = SDL_SetWindowDisplayMode(m_window, &mode);
        if (result == 0) {
            result = SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN);
        }
    }
    if (result != 0) {
        SGLog("Full screen refused: %s", SDL_GetError());
    }
    resize(width, height);
    return result == 0;
}

bool SGGLView::isFullscreen() const
{
    return m_window != nullptr && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

int SGGLView::getScreenWidth()
{
    VideoScope video;
    SDL_DisplayMode mode;
    return video.ok() && desktopMode(0, &mode) ? mode.w : 0;
}

int SGGLView::getScreenHeight()
{
    VideoScope video;
    SDL_DisplayMode mode;
    return video.ok() && desktopMode(0, &mode) ? mode.h : 0;
}

// ---------------------------------------------------------------------------
// Input

void SGGLView::handleEvent(const SDL_Event& event)
{
    m_translator->handleEvent(event);
}

void SGGLView::updateInput()
{
    m_translator->update();
}

void SGGLView::dispatchKey(int keyCode, bool pressed)
{
    if (SGKeyboardDispatcher* dispatcher = SGDirector::sharedDirector()->getKeyboardDispatcher()) {
        dispatcher->dispatchKeyboardMSG(keyCode, pressed);
    }
}

void SGGLView::dispatchBack()
{
    if (SGKeypadDispatcher* dispatcher = SGDirector::sharedDirector()->getKeypadDispatcher()) {
        dispatcher->dispatchKeypadMSG(kSGTypeBackClicked);
    }
}

void SGGLView::insertText(const char* text, int length)
{
    SGIMEDispatcher::sharedDispatcher()->dispatchInsertText(text, length);
}

void SGGLView::deleteBackward()
{
    SGIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void SGGLView::setMouseCapture(bool captured)
{
    // Refused without a window manager's focus; the button's release still
    // arrives while the pointer is over the window.
    SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

void SGGLView::enterBackground()
{
    if (SGApplication* application = SGApplication::sharedApplication()) {
        application->applicationDidEnterBackground();
    }
}

void SGGLView::enterForeground()
{
    if (SGApplication* application = SGApplication::sharedApplication()) {
        application->applicationWillEnterForeground();
    }
}

void SGGLView::closeRequested()
{
    if (SGApplication* application = SGApplication::sharedApplication();
        application != nullptr && !application->applicationMayTerminate()) {
        return;
    }
    endSignalled();
}

void SGGLView::endSignalled()
{
    // The window stays until the director's purge ends this view.
    if (m_closeHandler) {
        m_closeHandler();
        return;
    }
    if (SGApplication* application = SGApplication::sharedApplication()) {
        application->applicationWillTerminate();
    }
    SGDirector::sharedDirector()->end();
}

void SGGLView::windowResized(int width, int height)
{
    frameResized(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace sg
