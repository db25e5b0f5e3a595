#pragma once

#include <cstdint>
#include <functional>

#include "base/SGGeometry.h"

namespace sg {

class GLTouchDelegate;

// How the design resolution is mapped onto the frame.
enum ResolutionPolicy : int {
    kSGResolutionExactFit = 0,     // stretch each axis on its own
    kSGResolutionNoBorder = 1,     // fill the frame, crop the overflow
    kSGResolutionShowAll = 2,      // fit inside the frame, leave bars
    kSGResolutionFixedHeight = 3,  // keep the height, widen the design
    kSGResolutionFixedWidth = 4,   // keep the width, heighten the design
    kSGResolutionUnKnown = 5,      // not set yet
};

// Number of touches that can be down at once.
constexpr int SG_MAX_TOUCHES = 5;

// Key messages handed to the accelerometer's key hook after the window has
// handled them; the values are those of the Windows messages, so a window
// layer reports keys with their virtual-key codes in wParam.
enum SGKeyHookMessage : unsigned int {
    kSGKeyHookKeyDown = 0x0100,
    kSGKeyHookKeyUp = 0x0101,
    kSGKeyHookChar = 0x0102,
};
using SGAccelerometerKeyHook = void (*)(unsigned int message, uintptr_t wParam, intptr_t lParam);

// The platform-independent half of the GL view: frame size, design
// resolution and its policy, the derived scales and viewport, and the touch
// bookkeeping that turns window reports into SGTouch sets for the dispatcher.
class SGGLViewProtocol {
public:
    SGGLViewProtocol();
    virtual ~SGGLViewProtocol();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual const SGSize& getFrameSize() const;
    // Sets both the frame size and the design size.
    virtual void setFrameSize(float width, float height);
    virtual SGSize getVisibleSize() const;
    virtual SGPoint getVisibleOrigin() const;
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const SGSize& getDesignResolutionSize() const;
    // The window's client area became width x height pixels (the user, the
    // window manager or a full-screen switch resized it): the frame takes the
    // size, the design resolution is chosen again (by the design hook when one
    // is set, else the current design and policy are applied to the new
    // frame), and the director's scenes fit the new design size. An empty
    // area (a minimised window) or the size the frame already has change nothing.
    virtual void frameResized(float width, float height);
    // Chooses and sets the design resolution for the view's frame; the game
    // sets its own choice of design size and interface scale here.
    using DesignHook = std::function<void(SGGLViewProtocol& view)>;
    void setDesignHook(DesignHook hook) { m_designHook = std::move(hook); }
    virtual void setTouchDelegate(GLTouchDelegate* delegate);
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual SGRect getScissorRect();
    virtual void setViewName(const char* name);

    // Platform reports: ids and positions in frame pixels, y down.
    virtual void handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[], int kind);
    virtual void handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[], int kind);
    virtual void handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]);

    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    const SGRect& getViewPortRect() const { return m_viewPortRect; }
    ResolutionPolicy getResolutionPolicy() const { return m_resolutionPolicy; }
    const char* getViewName() const { return m_viewName; }
    GLTouchDelegate* getTouchDelegate() const { return m_delegate; }

    // The key hook installed by the accelerometer while it has a delegate;
    // the window layer calls it after its own handling of key messages. There
    // is one window, so the hook is shared by all views.
    static void setAccelerometerKeyHook(SGAccelerometerKeyHook hook);
    static SGAccelerometerKeyHook getAccelerometerKeyHook();

protected:
    GLTouchDelegate* m_delegate = nullptr;
    SGSize m_screenSize;
    SGSize m_designResolutionSize;
    SGRect m_viewPortRect;
    char m_viewName[50] = {};
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    ResolutionPolicy m_resolutionPolicy = kSGResolutionUnKnown;

private:
    DesignHook m_designHook;
    enum class TouchPhase { Ended, Cancelled };
    SGPoint toDesignPoint(float x, float y) const;
    void endOrCancel(TouchPhase phase, int num, const int ids[], const float xs[], const float ys[], int kind);
};

}  // namespace sg
