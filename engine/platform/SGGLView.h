#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/SGGLViewProtocol.h"
#include "platform/SGInputSink.h"

struct SDL_Window;
union SDL_Event;

namespace sg {

class SGInputTranslator;

// The engine's one window, on SDL2: an OpenGL 2.0 (or later) compatibility
// context, double-buffered with 24 depth and 8 stencil bits, in a window that
// is created hidden, cannot be resized by the user and works in pixels (no
// high-DPI scaling). Its input goes through an SGInputTranslator to the touch
// bookkeeping of the protocol and, as the translator's sink, to the
// director's keyboard and keypad dispatchers, the text-input dispatcher, the
// application's background and foreground hooks and the director's end.
class SGGLView : public SGGLViewProtocol, public SGInputSink {
public:
    // The view, created with its window on the first call; null when the
    // window or its GL context cannot be made (the next call tries again).
    static SGGLView* sharedOpenGLView();
    // The view if one exists; never creates it.
    static SGGLView* sharedOpenGLViewIfAny();

    SGGLView();
    ~SGGLView() override;
    SGGLView(const SGGLView&) = delete;
    SGGLView& operator=(const SGGLView&) = delete;

    // Destroys the window and the GL context, posts the quit message that ends
    // the application loop and deletes this view.
    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    // The desktop has no on-screen keyboard to open.
    void setIMEKeyboardState(bool open) override {}
    // Frame and design size, then the window's client size, then centring.
    void setFrameSize(float width, float height) override;

    // Creates the hidden window and its GL context; false (with a message
    // box for GL failures) when either is impossible.
    virtual bool create();
    // Called after each step of create with its name: "start" (nothing
    // connected yet), "video" (the display connected), "window", "context". For tests that stop the display
    // there; null for none.
    static void setStartStepObserver(void (*observer)(const char* step));
    // Why the last create failed, in the video system's words; empty when
    // it did not.
    static std::string lastCreateFailure();
    // The window's client area to width x height pixels; the title shows the
    // view name.
    virtual void resize(int width, int height);
    // Centres the window on its display (a coordinate below 1 becomes the
    // display's edge).
    virtual void centerWindow();
    void show();

    // Full screen at width x height (0 for either: the screen's size) with
    // the desktop's colour depth and refresh rate; false when the display
    // refused (the window is restyled all the same).
    bool enterFullscreen(int width, int height);
    bool isFullscreen() const;

    // The primary screen's size in pixels.
    static int getScreenWidth();
    static int getScreenHeight();

    SDL_Window* getWindow() const { return m_window; }
    // The window's icon from straight (not premultiplied) RGBA pixels, rows
    // top to bottom; false without a window or for an empty image.
    bool setWindowIcon(const unsigned char* rgba, int width, int height);
    void setAccelerometerKeyHook(SGAccelerometerKeyHook hook) { SGGLViewProtocol::setAccelerometerKeyHook(hook); }

    // The loop hands every event over, and calls updateInput on every pass so
    // that a resting pointer can start a hover.
    void handleEvent(const SDL_Event& event);
    void updateInput();

    // What closing the window does: the application's last-chance hook and
    // the director's end, unless replaced (tests that run no director).
    void setCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

    // Whether a GL version string is 2.0 or later.
    static bool isGLVersionSupported(const char* version);

    // Top-left position that centres an outer window of w x h on a display
    // area at (dx, dy) of dw x dh.
    static void centredPosition(int dx, int dy, int dw, int dh, int w, int h, int* x, int* y);

    // SGInputSink
    void dispatchKey(int keyCode, bool pressed) override;
    void dispatchBack() override;
    void insertText(const char* text, int length) override;
    void deleteBackward() override;
    void setMouseCapture(bool captured) override;
    void enterBackground() override;
    void enterForeground() override;
    // The window's close: the application may hold it (false from
    // applicationMayTerminate), else the program ends as on an end signal.
    void closeRequested() override;
    // An end signal: the program ends, whatever it would hold.
    void endSignalled();
    void windowResized(int width, int height) override;

private:
    bool initGL();
    void destroyGL();
    void destroyWindow();

    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;
    std::unique_ptr<SGInputTranslator> m_translator;
    std::function<void()> m_closeHandler;
};

}  // namespace sg
