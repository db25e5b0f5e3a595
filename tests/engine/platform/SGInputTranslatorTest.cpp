/*
 * Feeds hand-built SDL events to an SGInputTranslator and checks, in exact order, what comes out,
 * with no window and no real clock. Touches reach one recorder through the view's touch delegate;
 * keys, text, mouse capture and window changes reach another through the sink. Both append to one
 * shared log, so the order between the two is checked as well. Time and modifier state are fixture
 * fields that the translator reads through callbacks, and a hover is reached by moving the clock
 * in small steps and polling update(). take() hands over the log and empties it, so a test can
 * check one step after another.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/SGSet.h"
#include "platform/GLTouchDelegate.h"
#include "platform/SGGLViewProtocol.h"
#include "platform/SGInputSink.h"
#include "platform/SGInputTranslator.h"
#include "platform/SGTouch.h"

using namespace sg;

namespace {

using Log = std::vector<std::string>;

// The protocol without a window.
class TranslatorHeadlessView : public SGGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return false; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// Hover is asked first, so a hovering touch logs as H whatever its button flag says.
std::string kindOf(const SGTouch* t)
{
    return t->isHover() ? "H" : (t->isRightButton() ? "R" : "L");
}

// Touch sets as lines: "began L 10,20"; an empty set as "ended -".
class TouchRecorder : public GLTouchDelegate {
public:
    explicit TouchRecorder(Log& log) : m_log(log) {}
    void touchesBegan(SGSet* s, SGEvent*) override { record("began", s); }
    void touchesMoved(SGSet* s, SGEvent*) override { record("moved", s); }
    void touchesEnded(SGSet* s, SGEvent*) override { record("ended", s); }
    void touchesCancelled(SGSet* s, SGEvent*) override { record("cancelled", s); }

private:
    void record(const char* phase, SGSet* s)
    {
        // An empty set still gets a line, because a phase sent without touches is a result in
        // itself: a hover over the letterbox bars ends that way.
        if (s->count() == 0) {
            m_log.push_back(std::string(phase) + " -");
            return;
        }
        for (SGObject* object : *s) {
            auto* t = static_cast<SGTouch*>(object);
            char line[64];
            // %g drops trailing zeros, so 10.0f logs as 10 and the expected strings can use plain
            // whole numbers.
            std::snprintf(line, sizeof(line), "%s %s %g,%g", phase, kindOf(t).c_str(), t->getLocationInView().x,
                          t->getLocationInView().y);
            m_log.push_back(line);
        }
    }
    Log& m_log;
};

class SinkRecorder : public SGInputSink {
public:
    explicit SinkRecorder(Log& log) : m_log(log) {}
    void dispatchKey(int keyCode, bool pressed) override
    {
        m_log.push_back("key " + std::to_string(keyCode) + (pressed ? " down" : " up"));
    }
    void dispatchBack() override { m_log.push_back("back"); }
    void insertText(const char* text, int length) override
    {
        // Built from pointer and length, so the text needs no terminating zero and a character of
        // several bytes is logged whole.
        m_log.push_back("text " + std::string(text, static_cast<size_t>(length)));
    }
    void deleteBackward() override { m_log.push_back("delete"); }
    void setMouseCapture(bool captured) override { m_log.push_back(captured ? "capture" : "release capture"); }
    void enterBackground() override { m_log.push_back("background"); }
    void enterForeground() override { m_log.push_back("foreground"); }
    void closeRequested() override { m_log.push_back("close"); }
    void windowResized(int width, int height) override
    {
        m_log.push_back("resized " + std::to_string(width) + "x" + std::to_string(height));
    }

private:
    Log& m_log;
};

// The hook is a plain function with no room for a context pointer, so it finds the log through
// this global. SetUp points it at the fixture's log and TearDown clears it before that log is
// destroyed.
Log* s_hookLog = nullptr;
void recordHook(unsigned int message, uintptr_t wParam, intptr_t)
{
    if (s_hookLog != nullptr) {
        s_hookLog->push_back("hook " + std::to_string(message) + " " + std::to_string(wParam));
    }
}

// state is the mask of held buttons that SDL puts in a motion report; 0 means the pointer moves
// with no button down.
SDL_Event motion(int x, int y, uint32_t state = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

SDL_Event button(bool down, uint8_t which, int x, int y)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// y is the vertical turn, positive for up, and x the sideways one. flipped marks a report whose
// signs are reversed, so wheel(1, 0, true) stands for a turn down.
SDL_Event wheel(int y, int x = 0, bool flipped = false)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// mod is the modifier state carried by the key event itself. It is separate from the fixture's
// modifiers field, which serves the button tests.
SDL_Event key(bool down, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

// The text sits in a fixed array inside the event, so the string is copied in, and one too long
// would be cut to fit, possibly in the middle of a character.
SDL_Event text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8);
    return e;
}

// data1 and data2 are left to the caller; the resize test fills them in.
SDL_Event windowEvent(uint8_t what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Wires a real translator to the two recorders. The translator gets its time and modifiers from
// the two lambdas, so a test steers it by writing to now and modifiers.
class SGInputTranslatorTest : public ::testing::Test {
protected:
    SGInputTranslatorTest()
        : touches(log), sink(log), translator(view, sink, [this] { return now; }, [this] { return modifiers; })
    {
    }

    void SetUp() override
    {
        // With this frame and no design resolution set, touch positions equal window positions: a
        // press at 100,50 is logged as 100,50.
        view.setFrameSize(800, 600);
        view.setTouchDelegate(&touches);
        s_hookLog = &log;
    }

    void TearDown() override
    {
        // The hook is set on the class and not on this view, so it would stay installed for later
        // tests. Clearing both pointers cuts the way to this fixture's log.
        s_hookLog = nullptr;
        SGGLViewProtocol::setAccelerometerKeyHook(nullptr);
        // The touch table is shared by all views: leave no touch down.
        for (int id = 0; id < 64; ++id) {
            // The call takes arrays, hence the addresses with a count of 1. Ids are cancelled
            // whether or not they are down, and where a cancel happens does not matter here.
            const float zero = 0;
            view.handleTouchesCancel(1, &id, &zero, &zero);
        }
    }

    void send(const SDL_Event& e) { translator.handleEvent(e); }

    // Lets `ms` pass with the pointer still, polling as the loop does.
    void rest(double ms)
    {
        // Steps of one millisecond with a poll after each make the moment of a hover exact:
        // rest(119) and then rest(1) split the wait just before it runs out. The starting time
        // itself is not polled, and a fraction of a millisecond is rounded up to a whole step.
        const double until = now + ms;
        while (now < until) {
            now += 1.0;
            translator.update();
        }
    }

    // Pointer at (x, y), resting there until a hover has begun.
    void hoverAt(int x, int y)
    {
        send(motion(x, y));
        rest(SGInputTranslator::kHoverTimeMs);
        ASSERT_TRUE(translator.isHoverActive());
    }

    // Swapping leaves the log object in place but empty, so the recorders' references stay valid
    // and the next comparison sees only new lines.
    Log take()
    {
        Log out;
        out.swap(log);
        return out;
    }

    // Members are built in this order and destroyed in reverse. The recorders hold references to
    // log, and the translator is given view, sink and callbacks that read now and modifiers, so it
    // has to stay last.
    Log log;
    // In milliseconds; it moves only inside rest(), so sending events takes no time.
    double now = 1000.0;
    // SDL's mouse button events carry no modifiers, so the translator has to ask for them through
    // the constructor's second lambda.
    uint16_t modifiers = KMOD_NONE;
    TranslatorHeadlessView view;
    TouchRecorder touches;
    SinkRecorder sink;
    SGInputTranslator translator;
};

// ---------------------------------------------------------------------------
// Buttons

TEST_F(SGInputTranslatorTest, LeftButtonIsATouchOfKindZeroThatDrags)
{
    // The capture is taken before the touch begins and given back after it has ended. The end is
    // logged at 130,70, where the button went up, and not at the last move.
    send(button(true, SDL_BUTTON_LEFT, 100, 50));
    send(motion(120, 60, SDL_BUTTON_LMASK));
    send(button(false, SDL_BUTTON_LEFT, 130, 70));
    EXPECT_EQ(take(), (Log{"capture", "began L 100,50", "moved L 120,60", "ended L 130,70", "release capture"}));
    EXPECT_FALSE(translator.isLeftCaptured());
}

TEST_F(SGInputTranslatorTest, RightButtonIsATouchOfKindOneWithoutMoves)
{
    // The motion leaves no line, yet the touch ends at 140,90, the place of release, and not where
    // it began.
    send(button(true, SDL_BUTTON_RIGHT, 100, 50));
    send(motion(140, 90, SDL_BUTTON_RMASK));
    send(button(false, SDL_BUTTON_RIGHT, 140, 90));
    EXPECT_EQ(take(), (Log{"capture", "began R 100,50", "ended R 140,90", "release capture"}));
}

// One row holds the modifiers in force during the whole sequence, the presses and releases, and
// the log they must leave. An empty expected log also means that no capture was taken.
struct ChordCase {
    const char* name;
    uint16_t modifiers;
    std::vector<std::pair<bool, uint8_t>> presses;  // (down, button) in order
    Log expected;
};

TEST_F(SGInputTranslatorTest, ModifiersAndSecondButtonsBeginNothing)
{
    // A second button is ignored together with its release: with right held, left down and up add
    // nothing, and the right release alone ends the touch. A held middle button keeps a left press
    // out as well, though it begins no touch itself.
    const ChordCase cases[] = {
        {"Shift-click", KMOD_LSHIFT, {{true, SDL_BUTTON_LEFT}, {false, SDL_BUTTON_LEFT}}, {}},
        {"Ctrl-click", KMOD_RCTRL, {{true, SDL_BUTTON_LEFT}, {false, SDL_BUTTON_LEFT}}, {}},
        {"Shift right-click", KMOD_LSHIFT, {{true, SDL_BUTTON_RIGHT}, {false, SDL_BUTTON_RIGHT}}, {}},
        {"left while right held",
         KMOD_NONE,
         {{true, SDL_BUTTON_RIGHT}, {true, SDL_BUTTON_LEFT}, {false, SDL_BUTTON_LEFT}, {false, SDL_BUTTON_RIGHT}},
         {"capture", "began R 10,10", "ended R 10,10", "release capture"}},
        {"right while left held",
         KMOD_NONE,
         {{true, SDL_BUTTON_LEFT}, {true, SDL_BUTTON_RIGHT}, {false, SDL_BUTTON_RIGHT}, {false, SDL_BUTTON_LEFT}},
         {"capture", "began L 10,10", "ended L 10,10", "release capture"}},
        {"left while middle held",
         KMOD_NONE,
         {{true, SDL_BUTTON_MIDDLE}, {true, SDL_BUTTON_LEFT}, {false, SDL_BUTTON_LEFT}},
         {}},
        {"Alt does not count", KMOD_LALT, {{true, SDL_BUTTON_LEFT}, {false, SDL_BUTTON_LEFT}},
         {"capture", "began L 10,10", "ended L 10,10", "release capture"}},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.name);
        modifiers = c.modifiers;
        for (const auto& [down, which] : c.presses) {
            send(button(down, which, 10, 10));
        }
        // Release whatever is still held, so that cases do not leak into each other.
        modifiers = KMOD_NONE;
        send(button(false, SDL_BUTTON_MIDDLE, 10, 10));
        Log got = take();
        // The middle release just above sends back even if that button was never down, as
        // WhatEndsAHover shows. That line belongs to no row, so one is taken off the end; a back
        // sent any earlier would still fail the comparison.
        if (!got.empty() && got.back() == "back") {
            got.pop_back();
        }
        EXPECT_EQ(got, c.expected);
        // A log can match while a button is still marked as held, which would spoil the next row,
        // so the flags are checked too.
        EXPECT_FALSE(translator.isLeftCaptured());
        EXPECT_FALSE(translator.isRightCaptured());
    }
}

TEST_F(SGInputTranslatorTest, PressOnTheLetterboxBarsBeginsNothing)
{
    // 1024 x 768 shown in 1600 x 900: bars 200 pixels wide on both sides.
    view.setFrameSize(1600, 900);
    // The scale is the smaller of 1600 / 1024 = 1.5625 and 900 / 768 = 1.171875. The picture is
    // then 1024 x 1.171875 = 1200 pixels wide, which leaves (1600 - 1200) / 2 = 200 on each side,
    // and x = 100 falls in the left bar.
    view.setDesignResolutionSize(1024, 768, kSGResolutionShowAll);
    send(button(true, SDL_BUTTON_LEFT, 100, 450));
    send(button(false, SDL_BUTTON_LEFT, 100, 450));
    EXPECT_TRUE(take().empty());

    // Inside, positions arrive in design points.
    send(button(true, SDL_BUTTON_LEFT, 200 + 600, 450));
    send(button(false, SDL_BUTTON_LEFT, 200 + 600, 450));
    // 600 pixels past the bar are 600 / 1.171875 = 512 points, and 450 / 1.171875 = 384: the
    // middle of the design area.
    EXPECT_EQ(take(), (Log{"capture", "began L 512,384", "ended L 512,384", "release capture"}));
}

TEST_F(SGInputTranslatorTest, NoTouchDelegateNoButtonTouch)
{
    view.setTouchDelegate(nullptr);
    send(button(true, SDL_BUTTON_LEFT, 10, 10));
    // The press is refused as a whole: no capture is taken, so the release has nothing to give
    // back.
    EXPECT_FALSE(translator.isLeftCaptured());
    send(button(false, SDL_BUTTON_LEFT, 10, 10));
    EXPECT_TRUE(take().empty());
}

TEST_F(SGInputTranslatorTest, MiddleButtonSendsBackOnReleaseOnly)
{
    send(button(true, SDL_BUTTON_MIDDLE, 10, 10));
    // Silent, but not without effect: ModifiersAndSecondButtonsBeginNothing shows that a left
    // press begins nothing while the middle button is held.
    EXPECT_TRUE(log.empty());
    send(button(false, SDL_BUTTON_MIDDLE, 10, 10));
    EXPECT_EQ(take(), Log{"back"});
}

TEST_F(SGInputTranslatorTest, PointerReportsMadeFromTouchesAreIgnored)
{
    SDL_Event press = button(true, SDL_BUTTON_LEFT, 10, 10);
    // SDL gives this id to mouse events it makes up from touch input. Taking them too would turn
    // one finger into two touches, one from the finger event and one from the made-up press.
    press.button.which = SDL_TOUCH_MOUSEID;
    send(press);
    EXPECT_TRUE(log.empty());

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    // Finger positions are fractions of the window: 0.5 x 800 = 400 and 0.25 x 600 = 150. The
    // finger logs as L because it is neither a hover nor a right-button touch, and it takes no
    // capture.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    send(finger);
    finger.type = SDL_FINGERUP;
    send(finger);
    EXPECT_EQ(take(), (Log{"began L 400,150", "ended L 400,150"}));
}

// ---------------------------------------------------------------------------
// Hover

TEST_F(SGInputTranslatorTest, Resting120MillisecondsBeginsOneHover)
{
    send(motion(300, 200));
    // The motion above asked for the hover; 119 polls stop one millisecond short of it and the
    // next one begins it.
    rest(119);
    EXPECT_TRUE(log.empty());
    rest(1);
    EXPECT_EQ(take(), Log{"began H 300,200"});
    rest(1000);
    EXPECT_TRUE(log.empty()) << "one hover per rest";

    send(motion(301, 201));
    EXPECT_TRUE(log.empty()) << "a 1-pixel move keeps the hover";
    // The distance counts from where the hover began and not from the last report: 302 is 1 pixel
    // from 301 but 2 from 300. The end carries the hover's own position, 300,200, and not the new
    // one.
    send(motion(302, 201));
    EXPECT_EQ(take(), Log{"ended H 300,200"});
    EXPECT_FALSE(translator.isHoverActive());

    // Re-armed: the next rest begins another hover.
    rest(120);
    EXPECT_EQ(take(), Log{"began H 302,201"});
}

TEST_F(SGInputTranslatorTest, WanderingPointerRestartsTheWait)
{
    send(motion(300, 200));
    rest(100);
    send(motion(301, 200));  // within the rest square: the wait goes on
    // 100 + 20 = 120 milliseconds since the first motion, so the small move did not restart the
    // wait. The hover is placed at the latest position, 301, and not where the wait began.
    rest(20);
    EXPECT_EQ(take(), Log{"began H 301,200"});

    send(motion(320, 200));
    // Drops the end of the hover at 301,200, which the move to 320 has just caused.
    take();
    rest(100);
    send(motion(322, 200));  // left the square: the wait starts again
    // Counted from the move to 322. Had the 100 milliseconds at 320 still counted, the hover would
    // begin 20 into this rest.
    rest(119);
    EXPECT_TRUE(log.empty());
    rest(1);
    EXPECT_EQ(take(), Log{"began H 322,200"});
}

TEST_F(SGInputTranslatorTest, PointerStillSinceStartNeverHovers)
{
    // Nothing asked for a hover before the pointer first moved 2 pixels.
    rest(500);
    send(motion(1, 1));
    // A move to 1,1 is under 2 pixels each way, so it asks for no hover however long the pointer
    // then rests.
    rest(500);
    EXPECT_TRUE(log.empty());
}

struct HoverEndCase {
    const char* name;
    std::vector<SDL_Event> events;
    Log expected;
    bool hoversAgain;  // another rest begins a new hover
};

TEST_F(SGInputTranslatorTest, WhatEndsAHover)
{
    // In each row the hover's end comes before what the event itself causes, such as the key line
    // or the capture. After the wheel, or after the pointer has left, no new hover is waiting;
    // after the others one begins with no further motion.
    const HoverEndCase cases[] = {
        {"move of 2 pixels", {motion(402, 300)}, {"ended H 400,300"}, true},
        {"key press", {key(true, SDLK_a, SDL_SCANCODE_A)}, {"ended H 400,300", "key 65 down"}, true},
        {"key release", {key(false, SDLK_a, SDL_SCANCODE_A)}, {"ended H 400,300", "key 65 up"}, true},
        {"wheel", {wheel(1)}, {"ended H 400,300", "key 287 up"}, false},
        {"left button",
         {button(true, SDL_BUTTON_LEFT, 400, 300), button(false, SDL_BUTTON_LEFT, 400, 300)},
         {"ended H 400,300", "capture", "began L 400,300", "ended L 400,300", "release capture"},
         true},
        {"right button",
         {button(true, SDL_BUTTON_RIGHT, 400, 300), button(false, SDL_BUTTON_RIGHT, 400, 300)},
         {"ended H 400,300", "capture", "began R 400,300", "ended R 400,300", "release capture"},
         true},
        {"middle button", {button(false, SDL_BUTTON_MIDDLE, 400, 300)}, {"ended H 400,300", "back"}, true},
        {"pointer leaving", {windowEvent(SDL_WINDOWEVENT_LEAVE)}, {"ended H 400,300"}, false},
        {"focus lost", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {"ended H 400,300"}, true},
    };
    int x = 10;
    for (const HoverEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Start each case from a fresh pointer position, away from the last.
        send(windowEvent(SDL_WINDOWEVENT_ENTER));
        // The row before leaves the pointer at or near 400,300, where going to 400,300 again would
        // be no move. This step away makes the next motion a real one, which asks for a hover.
        send(motion(x, 10));
        x += 10;
        send(motion(400, 300));
        rest(120);
        // Stops the whole test if the hover is missing, since the rest of the row would prove
        // nothing without it.
        ASSERT_EQ(take(), Log{"began H 400,300"});
        for (const SDL_Event& e : c.events) {
            send(e);
        }
        EXPECT_EQ(take(), c.expected);
        EXPECT_FALSE(translator.isHoverActive());
        // Well past the 120 needed, so a hover that fails to show up is absent and not just late.
        rest(200);
        const Log after = take();
        if (c.hoversAgain) {
            ASSERT_EQ(after.size(), 1u);
            // rfind from position 0 can match only at the very front, so this is a starts-with
            // check. The position is left open because the first row hovers at 402,300 and not at
            // 400,300.
            EXPECT_EQ(after[0].rfind("began H", 0), 0u);
            // End it so that the next case starts clean.
            send(key(true, SDLK_b, SDL_SCANCODE_B));
            take();
        } else {
            EXPECT_TRUE(after.empty());
        }
    }
}

TEST_F(SGInputTranslatorTest, NoHoverWhileAButtonIsHeld)
{
    send(motion(300, 200));
    send(button(true, SDL_BUTTON_LEFT, 300, 200));
    rest(500);
    send(button(false, SDL_BUTTON_LEFT, 300, 200));
    // The hover falls due while the button is down, and that uses up the request: 500 milliseconds
    // after the release there is still none. In WhatEndsAHover no time passes between press and
    // release, so there the request survives.
    rest(500);
    EXPECT_EQ(take(), (Log{"capture", "began L 300,200", "ended L 300,200", "release capture"}));
    EXPECT_FALSE(translator.isTrackingArmed());

    // Moving again asks for the next hover.
    send(motion(310, 200));
    rest(120);
    EXPECT_EQ(take(), Log{"began H 310,200"});
}

TEST_F(SGInputTranslatorTest, HoverOnTheBarsBeginsNothingButItsEndIsStillSent)
{
    view.setFrameSize(1600, 900);
    view.setDesignResolutionSize(1024, 768, kSGResolutionShowAll);
    send(motion(100, 450));
    rest(120);
    EXPECT_TRUE(log.empty());
    // The translator's state and what the delegate hears differ here: the hover counts as active
    // although no touch has begun, so leaving the spot still sends an end.
    EXPECT_TRUE(translator.isHoverActive());
    send(motion(110, 450));
    // The protocol holds no touch for the mouse: the end carries an empty set.
    EXPECT_EQ(take(), Log{"ended -"});
}

// ---------------------------------------------------------------------------
// Wheel and keys

TEST_F(SGInputTranslatorTest, WheelIsOneKeyReleasePerReport)
{
    struct Case {
        const char* name;
        SDL_Event event;
        Log expected;
    };
    // The size of the turn is dropped; its sign, once the flipped flag is applied, picks 287 for
    // up or 288 for down. No press comes before the release, and a report with y = 0 sends
    // nothing.
    const Case cases[] = {
        {"one notch up", wheel(1), {"key 287 up"}},
        {"one notch down", wheel(-1), {"key 288 up"}},
        {"a big turn up is still one release", wheel(2), {"key 287 up"}},
        {"a big turn down", wheel(-5), {"key 288 up"}},
        {"flipped direction", wheel(1, 0, true), {"key 288 up"}},
        {"sideways only", wheel(0, 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        send(c.event);
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(SGInputTranslatorTest, EscapeSendsPressReleaseThenBack)
{
    send(key(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    send(key(false, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    // back comes with the release and after its key line; the press sends just the key.
    EXPECT_EQ(take(), (Log{"key 27 down", "key 27 up", "back"}));
}

TEST_F(SGInputTranslatorTest, RepeatedKeyDownsArePresses)
{
    SDL_Event down = key(true, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    send(down);
    // SDL sets repeat on the key-downs it sends while a key is held. They pass as ordinary
    // presses, so a receiver can see several downs for one up.
    down.key.repeat = 1;
    send(down);
    send(key(false, SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    EXPECT_EQ(take(), (Log{"key 39 down", "key 39 down", "key 39 up"}));
}

TEST_F(SGInputTranslatorTest, KeysTheWindowNeverSeesAreDropped)
{
    send(key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT));
    send(key(true, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT));
    send(key(false, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT));
    // Sent without the Alt modifier, so this release has to be dropped for the key itself and not
    // for the state around it. SGKeyMapTest checks the same rule on reachesWindow.
    send(key(false, SDLK_LALT, SDL_SCANCODE_LALT));
    send(key(true, SDLK_F10, SDL_SCANCODE_F10));
    send(key(false, SDLK_F10, SDL_SCANCODE_F10));
    EXPECT_TRUE(take().empty());
}

TEST_F(SGInputTranslatorTest, TypedTextGoesToTheTextInputOneCharacterAtATime)
{
    send(text("a"));
    send(text("h\xC3\xA9"));                // "hé"
    send(text("\xE2\x82\xAC\xF0\x9F\x98\x80"));  // euro sign, then an emoji
    // Each UTF-8 character arrives in a single call with all its bytes: two for the accented
    // letter, three for the euro sign, four for the emoji.
    EXPECT_EQ(take(), (Log{"text a", "text h", "text \xC3\xA9", "text \xE2\x82\xAC", "text \xF0\x9F\x98\x80"}));

    // 0xE2 opens a character of three bytes, but only one byte follows it. The x in front is still
    // inserted.
    send(text("x\xE2\x82"));  // cut short: the broken tail is dropped
    EXPECT_EQ(take(), Log{"text x"});
}

TEST_F(SGInputTranslatorTest, BackspaceAndEnterAreTextInputEdits)
{
    send(key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    send(key(true, SDLK_RETURN, SDL_SCANCODE_RETURN));
    send(key(true, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER));
    // With Ctrl held, Backspace is still sent as key 8 but deletes nothing. In the other lines the
    // key comes first and the edit after it.
    send(key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_LCTRL));
    EXPECT_EQ(take(), (Log{"key 8 down", "delete", "key 13 down", "text \n", "key 13 down", "text \n", "key 8 down"}));
}

TEST_F(SGInputTranslatorTest, AccelerometerHookSeesKeysAfterTheDispatch)
{
    SGGLViewProtocol::setAccelerometerKeyHook(&recordHook);
    send(key(true, SDLK_LEFT, SDL_SCANCODE_LEFT));
    send(key(false, SDLK_LEFT, SDL_SCANCODE_LEFT));
    send(text("x"));
    // The hook's first number is 256 for a press, 257 for a release and 258 for typed text; the
    // second is the key code, or the character's code, 120 for x.
    EXPECT_EQ(take(), (Log{"key 37 down", "hook 256 37", "key 37 up", "hook 257 37", "text x", "hook 258 120"}));
}

// ---------------------------------------------------------------------------
// Window life

TEST_F(SGInputTranslatorTest, WindowEventsReachTheApplicationAndTheDirector)
{
    send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    send(windowEvent(SDL_WINDOWEVENT_RESTORED));
    send(windowEvent(SDL_WINDOWEVENT_CLOSE));
    SDL_Event resized = windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    // For a size change SDL puts the new width in data1 and the new height in data2.
    resized.window.data1 = 1590;
    resized.window.data2 = 792;
    send(resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A resize stands between this quit and the window's close, so it counts as a close of its own
    // and gives the second close line.
    send(quit);
    EXPECT_EQ(take(), (Log{"background", "foreground", "close", "resized 1590x792", "close"}));
}

// SDL reports the close of the last window as the window's close event and,
// right behind it, a quit: one close, asked once; the next close of the
// window is asked again, and a quit of its own is a close. (Each close of
// the window was asked twice, and a close the game held was given up by the
// same click.)
TEST_F(SGInputTranslatorTest, TheQuitBehindAWindowsCloseIsThatSameClose)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A quit is absorbed when the event just before it is the window's close. In the last row a
    // restore comes between them, so the quit asks again.
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        Log asked;
    } cases[] = {
        {"a close of the window", {windowEvent(SDL_WINDOWEVENT_CLOSE), quit}, {"close"}},
        {"the window closed twice", {windowEvent(SDL_WINDOWEVENT_CLOSE), quit, windowEvent(SDL_WINDOWEVENT_CLOSE), quit},
         {"close", "close"}},
        {"a quit alone", {quit}, {"close"}},
        {"a quit after another event", {windowEvent(SDL_WINDOWEVENT_CLOSE), windowEvent(SDL_WINDOWEVENT_RESTORED), quit},
         {"close", "foreground", "close"}},
    };
    // One translator runs all the rows, so what a row's last event leaves behind carries over. The
    // second row ends with an absorbed quit, and the lone quit after it must still ask: a close
    // absorbs one quit and no more.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const SDL_Event& event : c.events) {
            send(event);
        }
        EXPECT_EQ(take(), c.asked);
    }
}

}  // namespace
