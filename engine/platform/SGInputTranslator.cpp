/*
 * Turns each SDL event into touches on the view, or into keys, text, mouse capture and window
 * notices on the sink. handleEvent sorts the events into private handlers, while update, called on
 * each pass of the loop, starts the hover that no event announces. Mouse presses and hovers share
 * one touch id, so a hover is ended before a press begins a touch. The hover runs through three
 * flags: armed, pending and active. rearm makes a request, onMouseMove restarts its rest timer,
 * update lets it fall due, and endHover sends the touch end while the flag is still set.
 */
#include "platform/SGInputTranslator.h"

#include <utility>

#include <SDL.h>

#include <cstdlib>

#include "input/SGKeyboardDelegate.h"
#include "platform/SGClock.h"
#include "platform/SGGLViewProtocol.h"
#include "platform/SGInputSink.h"
#include "platform/SGKeyMap.h"
#include "platform/SGTouch.h"

namespace sg {

namespace {

// The mouse is always touch 0.
constexpr int kMouseTouchId = 0;

// Byte length of the UTF-8 sequence that starts with `lead`; 0 for a byte
// that cannot start one.
int utf8Length(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    // The high bits of the lead byte give the length: 0xC3 & 0xE0 is 0xC0, so 0xC3 starts a
    // two-byte sequence.
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up match no pattern; onText stops at
    // the 0.
    return 0;
}

// Expects the length utf8Length gave for s[0], from 1 to 4, with that many bytes readable; onText
// checks both before it calls.
uint32_t decodeUtf8(const unsigned char* s, int length)
{
    if (length == 1) {
        return s[0];
    }
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    uint32_t cp = s[0] & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        cp = (cp << 6) | (s[i] & 0x3Fu);
    }
    return cp;
}

}  // namespace

// The view and the sink are kept by reference, so both must outlive the translator.
SGInputTranslator::SGInputTranslator(SGGLViewProtocol& view, SGInputSink& sink, Clock clock,
                                     ModifierState modifiers)
    : m_view(view), m_sink(sink), m_clock(std::move(clock)), m_modifiers(std::move(modifiers))
{
    // Calling an empty std::function throws, so both are filled here and the handlers call them
    // without a check.
    if (!m_clock) {
        m_clock = [] { return SGClock::nowMilliseconds(); };
    }
    if (!m_modifiers) {
        m_modifiers = [] { return static_cast<uint16_t>(SDL_GetModState()); };
    }
}

// ---------------------------------------------------------------------------
// Events

void SGInputTranslator::handleEvent(const SDL_Event& event)
{
    // Every event clears the flag, so it suppresses a quit only when that quit is the very next
    // event after the close. With another event between them the quit is reported too.
    const bool closeJustAsked = std::exchange(m_closeJustAsked, false);
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        // Pointer reports synthesised from touches are ignored: the touches
        // themselves arrive as finger events.
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return;
        }
        unsigned buttons = 0;
        const uint32_t state = event.motion.state;
        if (state & SDL_BUTTON_LMASK) buttons |= kLeftButton;
        if (state & SDL_BUTTON_RMASK) buttons |= kRightButton;
        if (state & SDL_BUTTON_MMASK) buttons |= kMiddleButton;
        if (state & SDL_BUTTON_X1MASK) buttons |= kXButton1;
        if (state & SDL_BUTTON_X2MASK) buttons |= kXButton2;
        // SDL's motion state replaces the held-button mask outright, so a press or release that
        // was missed is put right by the next move.
        m_buttons = buttons;
        onMouseMove(event.motion.x, event.motion.y, buttons | modifierFlags());
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            onButtonDown(event.button.button, event.button.x, event.button.y);
        }
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            onButtonUp(event.button.button, event.button.x, event.button.y);
        }
        return;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            return;
        }
        // The fractional value wins when there is one; the whole-step count serves when it is
        // zero. A flipped report changes sign below, so y = 1 becomes -1 and counts as a scroll
        // down.
        float delta = event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            delta = -delta;
        }
        // A purely sideways scroll is another message that the window never
        // handled.
        if (delta != 0.0f) {
            onWheel(delta);
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The modifiers come from the event, so they are those of the keystroke itself and not of
        // the moment it is handled. Auto-repeat is not filtered: a held key arrives as repeated
        // presses.
        onKey(event.key.keysym.sym, event.key.keysym.scancode, event.key.keysym.mod, event.type == SDL_KEYDOWN);
        return;
    case SDL_TEXTINPUT:
        onText(event.text.text);
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        onFinger(event.type, event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
        return;
    case SDL_QUIT:
        if (!closeJustAsked) {
            m_sink.closeRequested();
        }
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_ENTER:
            m_pointerInside = true;
            return;
        case SDL_WINDOWEVENT_LEAVE:
            onPointerLeft();
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            onFocusLost();
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_sink.enterBackground();
            return;
        case SDL_WINDOWEVENT_RESTORED:
            m_sink.enterForeground();
            return;
        case SDL_WINDOWEVENT_CLOSE:
            m_sink.closeRequested();
            m_closeJustAsked = true;
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Reported for every change of the client area, by the user, the
            // window manager or a full-screen switch.
            m_sink.windowResized(event.window.data1, event.window.data2);
            return;
        default:
            return;
        }
    default:
        return;
    }
}

void SGInputTranslator::update()
{
    // A rest that began at 1000 ms starts no hover at 1119 and starts one at 1120. The request is
    // cleared before onHover runs, so one request gives at most one attempt.
    if (m_hoverPending && m_pointerInside && m_clock() - m_restSince >= kHoverTimeMs) {
        m_hoverPending = false;
        onHover();
    }
}

// ---------------------------------------------------------------------------
// Mouse

void SGInputTranslator::onMouseMove(int x, int y, unsigned flags)
{
    m_pointerX = x;
    m_pointerY = y;
    // With no main button held, a move proves that the pointer is over the window even if no enter
    // event came. During a captured drag moves also come from outside, so they prove nothing.
    if ((flags & (kLeftButton | kRightButton | kMiddleButton)) == 0) {
        m_pointerInside = true;
    }
    // The pending hover restarts whenever the pointer leaves the small square
    // around the point where it came to rest.
    if (m_hoverPending && (std::abs(x - m_restX) >= kHoverTolerance || std::abs(y - m_restY) >= kHoverTolerance)) {
        m_restX = x;
        m_restY = y;
        m_restSince = m_clock();
    }

    // Only a pure left drag moves a button touch: a right drag produces no
    // moves.
    if (flags == kLeftButton && (m_leftCaptured || m_rightCaptured)) {
        const int ids[1] = {kMouseTouchId};
        const float xs[1] = {static_cast<float>(x)};
        const float ys[1] = {static_cast<float>(y)};
        m_view.handleTouchesMove(1, ids, xs, ys);
        // Leaving here keeps m_lastX and m_lastY where they were before the drag and asks for no
        // hover while the touch is moving.
        return;
    }
    // Compared with the last accepted position, not the previous event, so slow movement adds up:
    // from 100, a move to 101 is ignored and one to 102 ends the hover and asks for a new one.
    if (std::abs(x - m_lastX) >= kHoverTolerance || std::abs(y - m_lastY) >= kHoverTolerance) {
        m_lastX = x;
        m_lastY = y;
        endHover(m_hoverX, m_hoverY);
        rearm();
    }
}

void SGInputTranslator::onButtonDown(int button, int x, int y)
{
    m_pointerX = x;
    m_pointerY = y;
    switch (button) {
    case SDL_BUTTON_LEFT: m_buttons |= kLeftButton; break;
    case SDL_BUTTON_RIGHT: m_buttons |= kRightButton; break;
    case SDL_BUTTON_MIDDLE: m_buttons |= kMiddleButton; break;
    case SDL_BUTTON_X1: m_buttons |= kXButton1; break;
    case SDL_BUTTON_X2: m_buttons |= kXButton2; break;
    default: break;
    }
    // A press begins a touch only when it is the one button held and no
    // modifier is: Shift-click, Ctrl-click and chords begin nothing.
    const unsigned flags = m_buttons | modifierFlags();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const int ids[1] = {kMouseTouchId};
    const float xs[1] = {fx};
    const float ys[1] = {fy};

    if (button == SDL_BUTTON_LEFT) {
        // A refused press leaves m_leftCaptured false, so its release sends no touch end. The
        // button still stays in m_buttons, which makes a second button pressed meanwhile a chord.
        if (m_view.getTouchDelegate() == nullptr || flags != kLeftButton || !insideViewport(fx, fy)) {
            return;
        }
        // The hover holds the same touch id as the press, so it has to end before the touch
        // begins. The request rearm makes here is turned down by onHover if the button is still
        // captured when it falls due.
        if (m_hoverActive) {
            endHover(fx, fy);
            rearm();
        }
        m_leftCaptured = true;
        m_sink.setMouseCapture(true);
        m_view.handleTouchesBegin(1, ids, xs, ys, kSGTouchKindLeft);
    } else if (button == SDL_BUTTON_RIGHT) {
        if (m_view.getTouchDelegate() == nullptr || flags != kRightButton || !insideViewport(fx, fy)) {
            return;
        }
        if (m_hoverActive) {
            endHover(fx, fy);
            rearm();
        }
        // A right press begins a touch only while neither button owns touch 0.
        if (!m_leftCaptured && !m_rightCaptured) {
            m_rightCaptured = true;
            m_sink.setMouseCapture(true);
            m_view.handleTouchesBegin(1, ids, xs, ys, kSGTouchKindRight);
        }
    }
}

void SGInputTranslator::onButtonUp(int button, int x, int y)
{
    m_pointerX = x;
    m_pointerY = y;
    const int ids[1] = {kMouseTouchId};
    const float xs[1] = {static_cast<float>(x)};
    const float ys[1] = {static_cast<float>(y)};
    switch (button) {
    case SDL_BUTTON_LEFT:
        m_buttons &= ~kLeftButton;
        // The capture flag decides, not the modifiers: Shift pressed during a drag stops the
        // moves, but the release still ends the touch and gives the capture back.
        if (m_leftCaptured) {
            m_view.handleTouchesEnd(1, ids, xs, ys, kSGTouchKindLeft);
            m_sink.setMouseCapture(false);
            m_leftCaptured = false;
        }
        break;
    case SDL_BUTTON_RIGHT:
        m_buttons &= ~kRightButton;
        if (m_rightCaptured) {
            m_view.handleTouchesEnd(1, ids, xs, ys, kSGTouchKindRight);
            m_sink.setMouseCapture(false);
            m_rightCaptured = false;
        }
        break;
    case SDL_BUTTON_MIDDLE:
        m_buttons &= ~kMiddleButton;
        // The hover is closed first, so its touch end reaches the view before the back message
        // goes out. Back is sent on release, with or without a hover.
        if (m_hoverActive) {
            endHover(m_hoverX, m_hoverY);
            rearm();
        }
        m_sink.dispatchBack();
        break;
    case SDL_BUTTON_X1: m_buttons &= ~kXButton1; break;
    case SDL_BUTTON_X2: m_buttons &= ~kXButton2; break;
    default: break;
    }
}

void SGInputTranslator::onWheel(float delta)
{
    if (m_hoverActive) {
        // endHover does nothing once m_hoverActive is false, so it has to come before the flags
        // are cleared. rearm is left out on purpose: it would start a new rest period at once.
        endHover(m_hoverX, m_hoverY);
        // No new hover until the pointer moves again.
        m_hoverActive = false;
        m_trackingArmed = false;
    }
    // One release per notch report, whatever its size; never a press.
    m_sink.dispatchKey(delta > 0.0f ? kSGKeyWheelUp : kSGKeyWheelDown, false);
}

void SGInputTranslator::onHover()
{
    const unsigned flags = m_buttons | modifierFlags();
    if (m_leftCaptured || m_rightCaptured || flags == kLeftButton || flags == kRightButton) {
        // Disarming lets the next move of two pixels or more ask again; were the flag left set,
        // rearm would return early and no further hover would come.
        m_trackingArmed = false;
        return;
    }
    const float x = static_cast<float>(m_pointerX);
    const float y = static_cast<float>(m_pointerY);
    if (insideViewport(x, y)) {
        m_hoverX = x;
        m_hoverY = y;
        const int ids[1] = {kMouseTouchId};
        const float xs[1] = {x};
        const float ys[1] = {y};
        m_view.handleTouchesBegin(1, ids, xs, ys, kSGTouchKindHover);
    }
    m_trackingArmed = true;
    m_hoverActive = true;
}

void SGInputTranslator::onFocusLost()
{
    // Only the hover ends with the focus; a held button touch goes on until its release. If the
    // pointer is still inside, rearm lets a new hover start after another rest.
    if (m_hoverActive) {
        endHover(m_hoverX, m_hoverY);
        rearm();
    }
}

void SGInputTranslator::onPointerLeft()
{
    if (m_hoverActive) {
        endHover(m_hoverX, m_hoverY);
        rearm();
    }
    // rearm still saw the pointer as inside and may have made a new request, so these three lines
    // must follow it to cancel that request.
    m_pointerInside = false;
    m_trackingArmed = false;
    m_hoverPending = false;
}

// ---------------------------------------------------------------------------
// Keys and text

void SGInputTranslator::onKey(int32_t keycode, int scancode, uint16_t modifiers, bool pressed)
{
    const int key = SGKeyMap::virtualKey(keycode, scancode);
    // Drops keys without a code (-1) and those meant for the system menu, before they can end a
    // hover or reach the hook.
    if (!SGKeyMap::reachesWindow(key, modifiers)) {
        return;
    }
    if (m_hoverActive) {
        endHover(m_hoverX, m_hoverY);
        rearm();
    }
    // The order is fixed for each keystroke: the key dispatch, then the hook's key message, then
    // any text and its character message.
    m_sink.dispatchKey(key, pressed);
    if (pressed) {
        callKeyHook(kSGKeyHookKeyDown, static_cast<uintptr_t>(key));
        // Backspace and Enter type no text of their own: they are the text
        // input's delete and new line. With Ctrl held they type nothing.
        if ((modifiers & KMOD_CTRL) == 0) {
            if (key == kSGKeyBack) {
                m_sink.deleteBackward();
                callKeyHook(kSGKeyHookChar, 8);
            } else if (key == kSGKeyReturn) {
                m_sink.insertText("\n", 1);
                callKeyHook(kSGKeyHookChar, 13);
            }
        }
    } else {
        // Escape goes back on release, after its own key release has been dispatched.
        if (key == kSGKeyEscape) {
            m_sink.dispatchBack();
        }
        callKeyHook(kSGKeyHookKeyUp, static_cast<uintptr_t>(key));
    }
}

void SGInputTranslator::onText(const char* text)
{
    // One character at a time, as typed.
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s != 0) {
        const int length = utf8Length(*s);
        int available = 0;
        // Counting stops at the terminator, so a sequence cut short is never read past its end: C3
        // followed by 0 gives 1 available of 2, and the text is dropped from there.
        while (available < length && s[available] != 0) {
            ++available;
        }
        if (length == 0 || available < length) {
            return;  // broken text: drop the rest rather than pass garbage on
        }
        const uint32_t codePoint = decodeUtf8(s, length);
        // Control characters are skipped; Backspace and Enter were already handled in onKey and
        // would otherwise count twice.
        if (codePoint >= 32) {
            // The pointer leads into the event's own buffer and no terminator follows the
            // character, so the sink must go by the length.
            m_sink.insertText(reinterpret_cast<const char*>(s), length);
            callKeyHook(kSGKeyHookChar, codePoint);
        }
        s += length;
    }
}

// ---------------------------------------------------------------------------
// Touch screens

void SGInputTranslator::onFinger(uint32_t type, int64_t fingerId, float nx, float ny)
{
    // SDL reports finger positions as fractions of the window: 0.5 on a frame 800 wide becomes x =
    // 400.
    const SGSize& frame = m_view.getFrameSize();
    const float x = nx * frame.width;
    const float y = ny * frame.height;
    if (!insideViewport(x, y)) {
        return;
    }
    // Finger ids never collide with the mouse's touch 0.
    const int ids[1] = {static_cast<int>(fingerId & 0x3FFFFFFF) + 1};
    const float xs[1] = {x};
    const float ys[1] = {y};
    if (type == SDL_FINGERDOWN) {
        // A finger carries the left button's kind at both its begin and its end, and takes no
        // mouse capture.
        m_view.handleTouchesBegin(1, ids, xs, ys, kSGTouchKindLeft);
    } else if (type == SDL_FINGERMOTION) {
        m_view.handleTouchesMove(1, ids, xs, ys);
    } else {
        m_view.handleTouchesEnd(1, ids, xs, ys, kSGTouchKindLeft);
    }
}

// ---------------------------------------------------------------------------
// Helpers

unsigned SGInputTranslator::modifierFlags() const
{
    // Only Shift and Ctrl count. A left press with Shift gives 0x01 | 0x04 = 0x05, which no longer
    // equals kLeftButton, while Alt or Caps Lock changes nothing.
    const uint16_t mods = m_modifiers();
    unsigned flags = 0;
    if (mods & KMOD_SHIFT) flags |= kShift;
    if (mods & KMOD_CTRL) flags |= kControl;
    return flags;
}

bool SGInputTranslator::insideViewport(float x, float y) const
{
    const SGRect& viewPort = m_view.getViewPortRect();
    // An all-zero rectangle counts as a viewport not set yet, and then every point is inside.
    // Otherwise, on a frame 600 high, window row 10 is tested at height 590.
    if (viewPort.origin.x == 0.0f && viewPort.origin.y == 0.0f && viewPort.size.width == 0.0f
        && viewPort.size.height == 0.0f) {
        return true;
    }
    // The viewport's origin is at the bottom-left; window rows grow downwards.
    return viewPort.containsPoint(SGPoint(x, m_view.getFrameSize().height - y));
}

// Sends the touch end but leaves m_hoverActive set; the caller clears it straight after, through
// rearm or by hand.
void SGInputTranslator::endHover(float x, float y)
{
    if (!m_hoverActive) {
        return;
    }
    const int ids[1] = {kMouseTouchId};
    const float xs[1] = {x};
    const float ys[1] = {y};
    m_view.handleTouchesEnd(1, ids, xs, ys, kSGTouchKindHover);
}

void SGInputTranslator::rearm()
{
    if (m_hoverActive) {
        m_hoverActive = false;
        m_trackingArmed = false;
    }
    // Armed means that a request is already waiting or was just used, so repeated calls do not
    // restart its timer.
    if (m_trackingArmed) {
        return;
    }
    if (!m_pointerInside) {
        // Tracking a pointer that is not over the window reports its leaving
        // at once.
        m_hoverPending = false;
        return;
    }
    // The rest is measured from the stored pointer position, so handlers update m_pointerX and
    // m_pointerY before they come here.
    m_trackingArmed = true;
    m_hoverPending = true;
    m_restX = m_pointerX;
    m_restY = m_pointerY;
    m_restSince = m_clock();
}

void SGInputTranslator::callKeyHook(unsigned message, uintptr_t code) const
{
    // Looked up on every call, so a hook set or removed later takes effect with the next key;
    // without one the message is dropped.
    if (SGAccelerometerKeyHook hook = SGGLViewProtocol::getAccelerometerKeyHook()) {
        hook(message, code, 0);
    }
}

}  // namespace sg
