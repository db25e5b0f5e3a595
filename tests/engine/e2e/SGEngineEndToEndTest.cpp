// The engine as the program runs it: the real window and GL context, the
// application loop, the director's frames and the input path from SDL's
// event queue to the dispatchers. Frames are stepped with a fixed clock so
// that what is drawn at a given frame is known exactly.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "actions/SGMoveBy.h"
#include "base/SGSet.h"
#include "director/SGConfiguration.h"
#include "director/SGDirector.h"
#include "director/SGMessageBox.h"
#include "director/SGUserDefault.h"
#include "input/SGKeyboardDelegate.h"
#include "nodes/SGLayer.h"
#include "nodes/SGLayerColor.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "platform/SGApplication.h"
#include "platform/SGGL.h"
#include "platform/SGGLView.h"
#include "platform/SGTouch.h"
#include "render/SGShaderCache.h"
#include "support/SGTestWants.h"

using namespace sg;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// A step that is exact in binary, so that action times add up exactly.
constexpr int32_t kStepMicroseconds = 15625;  // 1/64 s
constexpr float kStep = 1.0f / 64.0f;

bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

class E2EApplication : public SGApplication {
public:
    bool applicationDidFinishLaunching() override { return onLaunch ? onLaunch() : true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    std::function<bool()> onLaunch;
};

// Runs a callback while it is drawn: placed above everything else in a
// scene, it sees the frame complete but not yet swapped.
class ProbeNode : public SGNode {
public:
    static ProbeNode* create(std::function<void()> onDraw)
    {
        auto* probe = new ProbeNode();
        probe->init();
        probe->m_onDraw = std::move(onDraw);
        probe->autorelease();
        return probe;
    }
    void draw() override
    {
        if (m_onDraw) {
            m_onDraw();
        }
    }

private:
    std::function<void()> m_onDraw;
};

struct Pixel {
    int r = -1;
    int g = -1;
    int b = -1;
};

// Bottom-left origin, as GL has it.
Pixel readPixel(int x, int y)
{
    GLubyte rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Pixel{rgba[0], rgba[1], rgba[2]};
}

::testing::AssertionResult isColour(const Pixel& p, int r, int g, int b, int tolerance = 1)
{
    if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << "), expected (" << r
                                         << ", " << g << ", " << b << ")";
}

void pushWindowEvent(Uint8 which)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    if (SGGLView* view = SGGLView::sharedOpenGLViewIfAny()) {
        e.window.windowID = SDL_GetWindowID(view->getWindow());
    }
    SDL_PushEvent(&e);
}

void pushClose()
{
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

Uint32 windowId()
{
    return SDL_GetWindowID(SGGLView::sharedOpenGLViewIfAny()->getWindow());
}

void pushMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void pushButton(Uint8 button, bool down, int x, int y)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId();
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushWheel(int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId();
    e.wheel.y = y;
    e.wheel.preciseY = static_cast<float>(y);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode sym, SDL_Scancode scancode, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&e);
}

class EngineEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay()) {
            SG_SKIP_FOR_WANT_OF("no display");
        }
        // A failing GL start-up must not wait for a click in a test run.
        SGSetMessageBoxPresenter(nullptr);
        // What the program entry does before it runs the loop.
        view = SGGLView::sharedOpenGLView();
        if (view == nullptr) {
            SG_SKIP_FOR_WANT_OF("no GL window can be opened");
        }
        view->setFrameSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    }

    void TearDown() override
    {
        // Only reached when a test failed before the window closed.
        if (SGDirector::hasSharedDirector()) {
            SGDirector::sharedDirector()->purgeDirector();
        }
        if (SGGLView* left = SGGLView::sharedOpenGLViewIfAny()) {
            left->end();
        }
    }

    // What the game's launch hook does, with a fixed clock and a short
    // animation interval: pacing is not what these tests look at.
    SGDirector* startDirector()
    {
        SGDirector* director = SGDirector::sharedDirector();
        clockMicroseconds = 0;
        director->setTimeSource([this] {
            clockMicroseconds += kStepMicroseconds;
            SGTimeValue t;
            t.seconds = static_cast<int32_t>(clockMicroseconds / 1000000);
            t.microseconds = static_cast<int32_t>(clockMicroseconds % 1000000);
            return t;
        });
        director->setOpenGLView(view);
        director->setDisplayStats(false);
        director->setAnimationInterval(1.0 / 500.0);
        director->setProjection(kSGDirectorProjection2D);
        director->setDepthTest(false);
        return director;
    }

    // The frame being drawn (1 for the first).
    static unsigned int currentFrame() { return SGDirector::sharedDirector()->getTotalFrames() + 1; }

    E2EApplication app;
    SGGLView* view = nullptr;
    int64_t clockMicroseconds = 0;
};

// ---------------------------------------------------------------------------
// Drawing

TEST_F(EngineEndToEndTest, WindowOfTheRequestedSizeShowsColourLayersAndAMovingOne)
{
    constexpr unsigned int kProbeFrame = 20;
    struct Seen {
        int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
        GLint viewport[4] = {};
        bool shown = false;
        SGPoint bluePosition;
        Pixel inMovedSquare, whereSquareStarted, rightOfSquare, farCorner;
        bool probed = false;
    } seen;
    SGLayerColor* blue = nullptr;

    app.onLaunch = [&] {
        SGDirector* director = startDirector();
        SGScene* scene = SGScene::create();
        scene->addChild(SGLayerColor::create(sgColor4B{255, 0, 0, 255}));
        blue = SGLayerColor::create(sgColor4B{0, 0, 255, 255}, 40, 40);
        blue->setPosition(SGPoint(20, 20));
        // 2 pixels right and 1 up per 1/64 s frame.
        blue->runAction(SGMoveBy::create(1.0f, SGPoint(128, 64)));
        scene->addChild(blue);
        scene->addChild(ProbeNode::create([&] {
                            if (currentFrame() != kProbeFrame) {
                                return;
                            }
                            seen.probed = true;
                            SDL_GetWindowSize(view->getWindow(), &seen.windowW, &seen.windowH);
                            SDL_GL_GetDrawableSize(view->getWindow(), &seen.drawableW, &seen.drawableH);
                            glGetIntegerv(GL_VIEWPORT, seen.viewport);
                            seen.shown = (SDL_GetWindowFlags(view->getWindow()) & SDL_WINDOW_SHOWN) != 0;
                            seen.bluePosition = blue->getPosition();
                            const int x = static_cast<int>(seen.bluePosition.x);
                            const int y = static_cast<int>(seen.bluePosition.y);
                            seen.inMovedSquare = readPixel(x + 20, y + 20);
                            seen.whereSquareStarted = readPixel(25, 25);
                            seen.rightOfSquare = readPixel(x + 45, y + 20);
                            seen.farCorner = readPixel(kWidth - 5, kHeight - 5);
                            pushClose();
                        }),
                        100);
        director->runWithScene(scene);
        return true;
    };

    EXPECT_EQ(app.run(), 0);
    ASSERT_TRUE(seen.probed);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.windowW, kWidth);
    EXPECT_EQ(seen.windowH, kHeight);
    EXPECT_EQ(seen.drawableW, kWidth);
    EXPECT_EQ(seen.drawableH, kHeight);
    EXPECT_EQ(seen.viewport[0], 0);
    EXPECT_EQ(seen.viewport[1], 0);
    EXPECT_EQ(seen.viewport[2], kWidth);
    EXPECT_EQ(seen.viewport[3], kHeight);

    // Frame 1 switches to the scene (the action waits for it to enter),
    // frame 2 is the action's first step, which counts no time.
    const float elapsed = static_cast<float>(kProbeFrame - 2) * kStep;
    EXPECT_FLOAT_EQ(seen.bluePosition.x, 20.0f + 128.0f * elapsed);
    EXPECT_FLOAT_EQ(seen.bluePosition.y, 20.0f + 64.0f * elapsed);
    EXPECT_TRUE(isColour(seen.inMovedSquare, 0, 0, 255));
    EXPECT_TRUE(isColour(seen.whereSquareStarted, 255, 0, 0));
    EXPECT_TRUE(isColour(seen.rightOfSquare, 255, 0, 0));
    EXPECT_TRUE(isColour(seen.farCorner, 255, 0, 0));
}

TEST_F(EngineEndToEndTest, FadeTransitionIsBlackHalfWayAndEndsOnTheNewScene)
{
    constexpr unsigned int kReplaceFrame = 5;
    constexpr float kDuration = 1.0f;
    struct Reading {
        unsigned int frame;
        char scene;  // 'A', 'T' (the transition) or 'B'
        Pixel centre;
    };
    std::vector<Reading> readings;
    SGScene* sceneA = nullptr;
    SGScene* sceneB = nullptr;
    SGScene* transition = nullptr;
    unsigned int closeFrame = 0;

    // Records the centre of every frame, from whichever scene is running.
    auto probeFor = [&](char name, SGScene** scene) {
        return ProbeNode::create([&readings, &closeFrame, &transition, &sceneB, name, scene] {
            SGDirector* director = SGDirector::sharedDirector();
            if (director->getRunningScene() != *scene) {
                return;  // drawn by the transition, not as the running scene
            }
            const unsigned int frame = currentFrame();
            readings.push_back(Reading{frame, name, readPixel(kWidth / 2, kHeight / 2)});
            if (name == 'A' && frame == kReplaceFrame) {
                transition = SGTransitionFade::create(kDuration, sceneB);
                transition->addChild(ProbeNode::create([&readings, &transition] {
                                         if (SGDirector::sharedDirector()->getRunningScene() == transition) {
                                             readings.push_back(
                                                 Reading{currentFrame(), 'T', readPixel(kWidth / 2, kHeight / 2)});
                                         }
                                     }),
                                     100);
                director->replaceScene(transition);
            }
            if (name == 'B' && closeFrame == 0) {
                closeFrame = frame;
                pushClose();
            }
        });
    };

    app.onLaunch = [&] {
        SGDirector* director = startDirector();
        sceneA = SGScene::create();
        sceneA->addChild(SGLayerColor::create(sgColor4B{255, 0, 0, 255}));
        sceneA->addChild(probeFor('A', &sceneA), 100);
        // B waits on the stack's side until the fade brings it in.
        sceneB = SGScene::create();
        sceneB->retain();
        sceneB->addChild(SGLayerColor::create(sgColor4B{0, 255, 0, 255}));
        sceneB->addChild(probeFor('B', &sceneB), 100);
        director->runWithScene(sceneA);
        return true;
    };

    EXPECT_EQ(app.run(), 0);
    sceneB->release();

    auto find = [&](unsigned int frame) -> const Reading* {
        for (const Reading& r : readings) {
            if (r.frame == frame) {
                return &r;
            }
        }
        return nullptr;
    };

    // The transition runs from the frame after the replace; its fade takes
    // its first (timeless) step in the frame after that.
    const unsigned int first = kReplaceFrame + 1;
    const unsigned int start = first + 1;
    const auto framesFor = [](float seconds) { return static_cast<unsigned int>(seconds / kStep); };

    const Reading* before = find(kReplaceFrame);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->scene, 'A');
    EXPECT_TRUE(isColour(before->centre, 255, 0, 0));

    const Reading* quarter = find(start + framesFor(kDuration / 4));
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->scene, 'T');
    EXPECT_TRUE(isColour(quarter->centre, 128, 0, 0, 2)) << "half-way to black";

    const Reading* half = find(start + framesFor(kDuration / 2));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->scene, 'T');
    EXPECT_TRUE(isColour(half->centre, 0, 0, 0)) << "black at half time";

    const Reading* threeQuarters = find(start + framesFor(kDuration * 3 / 4));
    ASSERT_NE(threeQuarters, nullptr);
    EXPECT_EQ(threeQuarters->scene, 'T');
    EXPECT_TRUE(isColour(threeQuarters->centre, 0, 128, 0, 2)) << "the new scene half faded in";

    // The fade ends at start + duration and schedules the hand-over, which
    // runs at the next tick; the switch follows in that same frame.
    const unsigned int end = start + framesFor(kDuration);
    ASSERT_NE(closeFrame, 0u) << "the new scene never ran";
    EXPECT_EQ(closeFrame, end + 1);
    const Reading* after = find(closeFrame);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->scene, 'B');
    EXPECT_TRUE(isColour(after->centre, 0, 255, 0));
    for (const Reading& r : readings) {
        EXPECT_EQ(r.scene, r.frame < first ? 'A' : (r.frame < closeFrame ? 'T' : 'B')) << "frame " << r.frame;
    }
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(EngineEndToEndTest, ClosingTheWindowPurgesEveryEngineSingletonAndEndsTheLoop)
{
    constexpr unsigned int kCloseFrame = 3;
    bool singletonsWhileRunning = false;
    unsigned int lastFrameDrawn = 0;
    app.onLaunch = [&] {
        SGDirector* director = startDirector();
        // The game reads its window options from the user defaults.
        SGUserDefault::sharedUserDefault();
        SGScene* scene = SGScene::create();
        scene->addChild(SGLayerColor::create(sgColor4B{10, 20, 30, 255}));
        scene->addChild(ProbeNode::create([&] {
                            lastFrameDrawn = currentFrame();
                            if (lastFrameDrawn == kCloseFrame) {
                                singletonsWhileRunning = SGDirector::hasSharedDirector()
                                    && SGShaderCache::hasSharedShaderCache()
                                    && SGConfiguration::hasSharedConfiguration()
                                    && SGUserDefault::hasSharedUserDefault()
                                    && SGGLView::sharedOpenGLViewIfAny() != nullptr;
                                pushClose();
                            }
                        }),
                        100);
        director->runWithScene(scene);
        return true;
    };

    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(singletonsWhileRunning);
    // The close only asks for the purge: the next pass purges instead of
    // drawing, and ends the view, whose window's end stops the loop.
    EXPECT_EQ(lastFrameDrawn, kCloseFrame);
    EXPECT_EQ(SGGLView::sharedOpenGLViewIfAny(), nullptr);
    EXPECT_FALSE(SGDirector::hasSharedDirector());
    EXPECT_FALSE(SGShaderCache::hasSharedShaderCache());
    EXPECT_FALSE(SGConfiguration::hasSharedConfiguration());
    EXPECT_FALSE(SGUserDefault::hasSharedUserDefault());
    EXPECT_EQ(SGApplication::sharedApplication(), &app) << "the application outlives its loop";

    // A director made afterwards starts from nothing.
    SGDirector* fresh = SGDirector::sharedDirector();
    EXPECT_EQ(fresh->getTotalFrames(), 0u);
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getSceneStackCount(), 0u);
    EXPECT_EQ(fresh->getOpenGLView(), nullptr);
    fresh->purgeDirector();
    EXPECT_FALSE(SGDirector::hasSharedDirector());
}

// ---------------------------------------------------------------------------
// Input

struct InputLog {
    struct Touch {
        char phase;  // 'b' began, 'e' ended
        int kind;
        SGPoint location;
    };
    std::vector<Touch> touches;
    std::vector<int> pressed;
    std::vector<int> released;
    int backs = 0;

    bool hasTouch(char phase, int kind, float x, float y) const
    {
        for (const Touch& t : touches) {
            // The conversion goes through the inverse of the projection.
            if (t.phase == phase && t.kind == kind && std::fabs(t.location.x - x) < 0.01f
                && std::fabs(t.location.y - y) < 0.01f) {
                return true;
            }
        }
        return false;
    }
};

// A screen that takes every kind of input and writes it down.
class InputLayer : public SGLayer {
public:
    static InputLayer* create(InputLog* log)
    {
        auto* layer = new InputLayer();
        layer->m_log = log;
        layer->init();
        layer->autorelease();
        return layer;
    }

    bool sgTouchBegan(SGTouch* touch, SGEvent*) override
    {
        record('b', touch);
        return true;
    }
    void sgTouchEnded(SGTouch* touch, SGEvent*) override { record('e', touch); }
    void keyPressed(int keyCode) override { m_log->pressed.push_back(keyCode); }
    void keyReleased(int keyCode) override { m_log->released.push_back(keyCode); }
    void keyBackClicked() override { ++m_log->backs; }

private:
    void record(char phase, SGTouch* touch)
    {
        const int kind = touch->isHover() ? kSGTouchKindHover
                                          : (touch->isRightButton() ? kSGTouchKindRight : kSGTouchKindLeft);
        m_log->touches.push_back(InputLog::Touch{phase, kind, touch->getLocation()});
    }

    InputLog* m_log = nullptr;
};

TEST_F(EngineEndToEndTest, MouseHoverWheelAndKeysReachTheDispatchersFromTheEventQueue)
{
    InputLog log;
    // A loaded machine delays the loop's passes; allow many tries before
    // concluding that no hover comes.
    constexpr int kMaxRests = 25;
    enum class Step { Settle, WaitForHover, Done } step = Step::Settle;
    Uint32 launchedAt = 0;
    Uint32 restingSince = 0;
    int rests = 0;
    // Comes to rest at (100, 100), arriving from the left so that the move
    // is large enough to ask for a hover wherever the pointer was.
    auto restPointer = [&] {
        pushMotion(97, 100);
        pushMotion(100, 100);
        restingSince = SDL_GetTicks();
        ++rests;
    };

    app.onLaunch = [&] {
        SGDirector* director = startDirector();
        launchedAt = SDL_GetTicks();
        SGScene* scene = SGScene::create();
        InputLayer* layer = InputLayer::create(&log);
        layer->setTouchMode(1);  // one by one: every touch on its own
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->setKeyboardEnabled(true);
        scene->addChild(layer);
        scene->addChild(ProbeNode::create([&] {
                            switch (step) {
                            case Step::Settle:
                                // The window's own first events (mapping, pointer
                                // entering) come first.
                                if (currentFrame() >= 3 && SDL_GetTicks() - launchedAt >= 100) {
                                    log = InputLog();
                                    restPointer();
                                    step = Step::WaitForHover;
                                }
                                return;
                            case Step::WaitForHover:
                                // The pointer rests 120 ms of real time. A late event
                                // of the window system (the pointer leaving) may cancel
                                // the wait: rest again, a few times.
                                // The window system's own pointer may hover elsewhere
                                // first: wait for the hover where the pointer rests.
                                if (!log.hasTouch('b', kSGTouchKindHover, 100, static_cast<float>(kHeight) - 100)) {
                                    if (SDL_GetTicks() - restingSince >= 400 && rests < kMaxRests) {
                                        restPointer();
                                    }
                                    if (rests < kMaxRests || SDL_GetTicks() - restingSince < 400) {
                                        return;
                                    }
                                }
                                pushButton(SDL_BUTTON_LEFT, true, 50, 60);
                                pushButton(SDL_BUTTON_LEFT, false, 50, 60);
                                pushButton(SDL_BUTTON_RIGHT, true, 200, 30);
                                pushButton(SDL_BUTTON_RIGHT, false, 200, 30);
                                pushWheel(1);
                                pushWheel(-1);
                                pushKey(SDLK_a, SDL_SCANCODE_A, true);
                                pushKey(SDLK_a, SDL_SCANCODE_A, false);
                                pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
                                pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false);
                                pushButton(SDL_BUTTON_MIDDLE, true, 10, 10);
                                pushButton(SDL_BUTTON_MIDDLE, false, 10, 10);
                                // Queued behind the input: handled after it.
                                pushClose();
                                step = Step::Done;
                                return;
                            case Step::Done:
                                return;
                            }
                        }),
                        100);
        director->runWithScene(scene);
        return true;
    };

    EXPECT_EQ(app.run(), 0);
    ASSERT_EQ(step, Step::Done);

    // Window pixels (y down) arrive as GL points (y up) of the 2D projection.
    const float h = static_cast<float>(kHeight);
    EXPECT_TRUE(log.hasTouch('b', kSGTouchKindHover, 100, h - 100)) << "a resting pointer hovers";
    EXPECT_TRUE(log.hasTouch('e', kSGTouchKindHover, 50, h - 60)) << "the press ends the hover where it happens";
    EXPECT_TRUE(log.hasTouch('b', kSGTouchKindLeft, 50, h - 60));
    EXPECT_TRUE(log.hasTouch('e', kSGTouchKindLeft, 50, h - 60));
    EXPECT_TRUE(log.hasTouch('b', kSGTouchKindRight, 200, h - 30));
    EXPECT_TRUE(log.hasTouch('e', kSGTouchKindRight, 200, h - 30));
    // The hover ends before the left touch begins. The window system's own
    // pointer may have hovered elsewhere before the pointer came to rest.
    size_t rest = 0;
    while (rest < log.touches.size()
           && !(log.touches[rest].phase == 'b' && log.touches[rest].kind == kSGTouchKindHover
                && std::fabs(log.touches[rest].location.x - 100) < 0.01f
                && std::fabs(log.touches[rest].location.y - (h - 100)) < 0.01f)) {
        ++rest;
    }
    ASSERT_GE(log.touches.size(), rest + 6);
    EXPECT_EQ(log.touches[rest + 1].phase, 'e');
    EXPECT_EQ(log.touches[rest + 1].kind, kSGTouchKindHover);
    EXPECT_EQ(log.touches[rest + 2].kind, kSGTouchKindLeft);

    EXPECT_EQ(log.pressed, (std::vector<int>{'A', 27}));
    EXPECT_EQ(log.released, (std::vector<int>{kSGKeyWheelUp, kSGKeyWheelDown, 'A', 27}))
        << "the wheel only ever releases";
    EXPECT_EQ(log.backs, 2) << "Escape's release and the middle button's";
}

}  // namespace
