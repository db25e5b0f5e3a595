#pragma once

#include <cstdint>
#include <functional>

union SDL_Event;

namespace sg {

class SGGLViewProtocol;
class SGInputSink;

// Turns SDL's window events into the engine's input, as the desktop window
// procedure did: the mouse is one touch (id 0) whose kind follows the left
// button (0), the right button (1) or a pointer resting over the window (2,
// hover); keys become virtual-key presses and releases; the wheel becomes key
// releases 287 (up) and 288 (down); Escape and the middle button also send
// back; typed text goes to the text-input dispatcher. Touches go through the
// view protocol's touch bookkeeping, everything else through the sink.
//
// It owns no window: tests feed it events, a fake clock and fake modifiers.
class SGInputTranslator {
public:
    // Milliseconds from any fixed origin.
    using Clock = std::function<double()>;
    // SDL modifier bits (KMOD_*) held now.
    using ModifierState = std::function<uint16_t()>;

    // How long the pointer must rest, and how far it may wander meanwhile.
    static constexpr double kHoverTimeMs = 120.0;
    static constexpr int kHoverTolerance = 2;

    // Missing clock or modifier state: the performance counter and SDL's
    // keyboard state.
    SGInputTranslator(SGGLViewProtocol& view, SGInputSink& sink, Clock clock = {}, ModifierState modifiers = {});

    void handleEvent(const SDL_Event& event);
    // Begins a hover once the pointer has rested long enough; the loop calls
    // it on every pass, since resting produces no event.
    void update();

    bool isLeftCaptured() const { return m_leftCaptured; }
    bool isRightCaptured() const { return m_rightCaptured; }
    bool isHoverActive() const { return m_hoverActive; }
    bool isTrackingArmed() const { return m_trackingArmed; }

private:
    // Button and modifier flags of a desktop mouse message.
    enum MouseFlags : unsigned {
        kLeftButton = 0x01,
        kRightButton = 0x02,
        kShift = 0x04,
        kControl = 0x08,
        kMiddleButton = 0x10,
        kXButton1 = 0x20,
        kXButton2 = 0x40,
    };

    void onMouseMove(int x, int y, unsigned flags);
    void onButtonDown(int button, int x, int y);
    void onButtonUp(int button, int x, int y);
    void onWheel(float delta);
    void onHover();
    void onKey(int32_t keycode, int scancode, uint16_t modifiers, bool pressed);
    void onText(const char* text);
    void onFinger(uint32_t type, int64_t fingerId, float nx, float ny);
    void onFocusLost();
    void onPointerLeft();

    unsigned modifierFlags() const;
    bool insideViewport(float x, float y) const;
    // Ends an active hover at (x, y).
    void endHover(float x, float y);
    // Clears an active hover and asks for the next one.
    void rearm();
    void callKeyHook(unsigned message, uintptr_t code) const;

    SGGLViewProtocol& m_view;
    SGInputSink& m_sink;
    Clock m_clock;
    ModifierState m_modifiers;

    bool m_leftCaptured = false;
    bool m_rightCaptured = false;
    bool m_trackingArmed = false;
    bool m_hoverActive = false;
    float m_hoverX = 0.0f;
    float m_hoverY = 0.0f;
    int m_lastX = 0;
    int m_lastY = 0;

    // The pending hover request: where the pointer came to rest and when.
    bool m_hoverPending = false;
    int m_restX = 0;
    int m_restY = 0;
    double m_restSince = 0.0;

    int m_pointerX = 0;
    int m_pointerY = 0;
    bool m_pointerInside = false;
    unsigned m_buttons = 0;
    // The last event was a window's close: the quit SDL posts right behind
    // the close of the last window is that same close, asked once.
    bool m_closeJustAsked = false;
};

}  // namespace sg
