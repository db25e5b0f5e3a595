#pragma once

// The mouse as the window reports it, through the platform's own
// translation: moves, rests on a clock the test steps (a rest of 200 ms opens
// a hover, as it does for a player), presses, releases and drags of the left
// button, and wheel notches. So a hover ends before a press and begins again
// once the pointer rests after a release, as it does at the real window.

#include <SDL.h>

#include <functional>

#include "director/SGDirector.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGTouchDispatcher.h"
#include "platform/SGGLViewProtocol.h"
#include "platform/SGInputSink.h"
#include "platform/SGInputTranslator.h"
#include "support/SGTestGLContext.h"

namespace sgtest {

class PlayerMouse {
public:
    static constexpr double kRestMs = 200.0;

    PlayerMouse()
        : m_view(SGTestGLContext::shared()),
          m_translator(m_view, m_sink, [this] { return m_now; }, [] { return static_cast<uint16_t>(KMOD_NONE); })
    {
        m_view.setTouchDelegate(sg::SGDirector::sharedDirector()->getTouchDispatcher());
    }

    void moveTo(sg::SGPoint point)
    {
        const sg::SGPoint window = sg::SGDirector::sharedDirector()->convertToUI(point);
        m_x = static_cast<int>(window.x);
        m_y = static_cast<int>(window.y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = m_x;
        e.motion.y = m_y;
        e.motion.state = m_held ? SDL_BUTTON_LMASK : 0;
        m_translator.handleEvent(e);
    }
    // Time passes with the pointer where it is: a rest long enough opens a
    // hover.
    void pass(double ms)
    {
        m_now += ms;
        m_translator.update();
    }
    void restAt(sg::SGPoint point)
    {
        moveTo(point);
        pass(kRestMs);
    }
    void press() { button(true); }
    void release() { button(false); }
    void click()
    {
        press();
        release();
    }
    // The left button pressed where the pointer stands, moved to the point
    // in even steps with `between` run after each, and released there.
    void dragTo(sg::SGPoint point, int steps, const std::function<void()>& between)
    {
        const sg::SGPoint from = sg::SGDirector::sharedDirector()->convertToGL(
            sg::SGPoint(static_cast<float>(m_x), static_cast<float>(m_y)));
        press();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            moveTo(sg::SGPoint(from.x + (point.x - from.x) * t, from.y + (point.y - from.y) * t));
            if (between) {
                between();
            }
        }
        release();
    }
    // One notch of the wheel, up (towards the top of a list) or down.
    void wheel(bool up)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = up ? 1 : -1;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        m_translator.handleEvent(e);
    }

private:
    void button(bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = m_x;
        e.button.y = m_y;
        m_held = down;
        m_translator.handleEvent(e);
    }

    class Sink : public sg::SGInputSink {
    public:
        void dispatchKey(int keyCode, bool pressed) override
        {
            sg::SGDirector::sharedDirector()->getKeyboardDispatcher()->dispatchKeyboardMSG(keyCode, pressed);
        }
        void dispatchBack() override {}
        void insertText(const char*, int) override {}
        void deleteBackward() override {}
        void setMouseCapture(bool) override {}
        void enterBackground() override {}
        void enterForeground() override {}
        void closeRequested() override {}
        void windowResized(int, int) override {}
    };
    Sink m_sink;
    SGTestGLView m_view;
    double m_now = 1000.0;
    int m_x = 0;
    int m_y = 0;
    bool m_held = false;
    sg::SGInputTranslator m_translator;
};

}  // namespace sgtest
