/*
 * Drives the shared director through scene switches, frames, window changes and shutdown, and
 * checks what it tells its scenes and what it keeps afterwards. The fixture replaces the
 * director's clock with one that moves only when a test advances it, so each pass of the main loop
 * sees a known time step. Scenes append their notices to one shared log, and comparing that log as
 * a whole checks order as well as content. Scene changes are requested first and take effect in a
 * later pass, so most tests request, run a frame, then compare. The director is a process-wide
 * object, so it is purged after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "actions/SGActionInterval.h"
#include "actions/SGScheduler.h"
#include "base/SGCallbackFailure.h"
#include "director/SGDirector.h"
#include "director/SGDisplayLinkDirector.h"
#include "director/SGFrameObserver.h"
#include "input/SGAccelerometer.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeypadDispatcher.h"
#include "input/SGTouchDelegate.h"
#include "input/SGTouchDispatcher.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "director/SGMessageBox.h"
#include "platform/SGApplication.h"
#include "platform/SGClock.h"
#include "render/kmGLMatrixStack.h"
#include "support/SGRecordingAction.h"

using namespace sg;

namespace {

using Log = std::vector<std::string>;

// A scene that records its notices, updates, draws and destruction by name.
class RecordingScene : public SGScene {
public:
    // Returns an autoreleased scene, which the next pool drain destroys unless something has
    // retained it by then. The log is borrowed, not owned, and must outlive the scene because the
    // destructor still writes to it.
    static RecordingScene* create(const std::string& name, Log* log)
    {
        RecordingScene* scene = new RecordingScene();
        scene->m_name = name;
        scene->m_log = log;
        scene->init();
        scene->autorelease();
        return scene;
    }
    ~RecordingScene() override { record("dtor"); }

    // Each notice is recorded before the base class handles it, so an entry marks the moment the
    // notice arrived and stands ahead of anything the base handling sets off.
    void onEnter() override { record("enter"); SGScene::onEnter(); }
    void onEnterTransitionDidFinish() override { record("finish"); SGScene::onEnterTransitionDidFinish(); }
    void onExit() override { record("exit"); SGScene::onExit(); }
    void onExitTransitionDidStart() override { record("exitStart"); SGScene::onExitTransitionDidStart(); }
    void cleanup() override { record("cleanup"); SGScene::cleanup(); }
    void draw() override
    {
        // Recorded before the throw, so a draw that fails still leaves its entry and the log
        // counts attempted draws, not completed ones.
        record("draw");
        if (m_drawFails) {
            throw std::runtime_error("a figure could not be read");
        }
    }
    // The base update is not called, and the step is ignored: the log shows that an update came,
    // not how long it was.
    void update(float dt) override { record("update"); }

    // Draws are recorded only when asked for, to keep stack logs short.
    bool m_recordDraws = false;
    // The draw fails part-way, after its node pushed its matrix.
    bool m_drawFails = false;

private:
    void record(const std::string& what)
    {
        if (what == "draw" && !m_recordDraws) {
            return;
        }
        m_log->push_back(m_name + ":" + what);
    }

    std::string m_name;
    Log* m_log = nullptr;
};

// Reports its own destruction through a flag held by the test. The flag must outlive the object,
// as the destructor writes to it.
class TrackedObject : public SGObject {
public:
    explicit TrackedObject(bool* destroyed) : m_destroyed(destroyed) {}
    ~TrackedObject() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

using sgtest::RecordingAction;

// A fresh director per test, on a clock the test moves by hand.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director = SGDirector::sharedDirector();
        // The size is set before any scene is made, because a scene takes its content size from
        // the window when it is created.
        director->setWinSize(SGSize(1600, 900));
        // The lambda captures the fixture and reads the time on each call, so moving the clock
        // needs no new source. A director made after a purge has to be given this source again.
        director->setTimeSource([this] { return now; });
    }

    // Asks for the shared director instead of using the fixture's pointer, since a test may
    // already have purged that one. In that case this creates a new director and purges it at
    // once.
    void TearDown() override { SGDirector::sharedDirector()->purgeDirector(); }

    // Works on the total in microseconds so that the carry into seconds comes out right in both
    // directions: 100 s and 990000 µs plus 16667 gives 101 s and 6667 µs. The sum is 64-bit
    // because 100 seconds is already 100000000 µs. A negative step is allowed while the total
    // stays positive.
    void advance(int microseconds)
    {
        const int64_t total = static_cast<int64_t>(now.seconds) * 1000000 + now.microseconds + microseconds;
        now.seconds = static_cast<int32_t>(total / 1000000);
        now.microseconds = static_cast<int32_t>(total % 1000000);
    }

    void frame()
    {
        // The clock moves before the loop runs, so this pass measures a step of about a sixtieth
        // of a second.
        advance(16667);
        director->mainLoop();
    }

    RecordingScene* scene(const std::string& name) { return RecordingScene::create(name, &log); }

    // Runs the scenes as a stack, one frame per push, and forgets the notices.
    void buildStack(const std::vector<RecordingScene*>& scenes)
    {
        // Frames drain the pool: keep the scenes not pushed yet alive.
        for (RecordingScene* s : scenes) {
            s->retain();
        }
        director->runWithScene(scenes.front());
        // The frame makes the first scene the running one before anything is pushed on it; without
        // it the later pushes would all land in one switch and the lower scenes would never enter.
        frame();
        for (size_t i = 1; i < scenes.size(); ++i) {
            director->pushScene(scenes[i]);
            frame();
        }
        // Gives back the references taken above, leaving the director as the owner. Tests that
        // expect a destructor entry at a pop depend on this.
        for (RecordingScene* s : scenes) {
            s->release();
        }
        log.clear();
    }

    SGDirector* director = nullptr;
    // Starts well above zero, so a test can also move the clock backwards without reaching
    // negative time.
    SGTimeValue now{100, 0};
    Log log;
};

}  // namespace

TEST_F(DirectorTest, SharedDirectorIsOneDisplayLinkDirector)
{
    EXPECT_EQ(SGDirector::sharedDirector(), director);
    EXPECT_NE(dynamic_cast<SGDisplayLinkDirector*>(director), nullptr);
    ASSERT_NE(director->getScheduler(), nullptr);
    ASSERT_NE(director->getActionManager(), nullptr);
    EXPECT_EQ(director->getSceneStackCount(), 0u);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isPaused());
}

// Points and pixels differ by the scale factor: 1600 x 900 at a factor of 2 gives 3200 x 1800,
// while a scene is still sized in points.
TEST_F(DirectorTest, WindowSizeAndSceneGeometry)
{
    director->setContentScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(director->getWinSizeInPixels().width, 3200);
    EXPECT_FLOAT_EQ(director->getWinSizeInPixels().height, 1800);

    SGScene* s = SGScene::create();
    EXPECT_FLOAT_EQ(s->getContentSize().width, 1600);
    EXPECT_FLOAT_EQ(s->getContentSize().height, 900);
    EXPECT_FLOAT_EQ(s->getAnchorPoint().x, 0.5f);
    // The anchor is the centre but does not shift the scene. If it did, the lower-left corner
    // would land at (-800, -450) instead of the origin.
    EXPECT_TRUE(s->isIgnoreAnchorPointForPosition());
    const SGPoint corner = s->convertToWorldSpace(SGPoint(0, 0));
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
}

TEST_F(DirectorTest, RunWithSceneSwitchesInTheNextFrame)
{
    RecordingScene* a = scene("A");
    a->m_recordDraws = true;
    a->scheduleUpdate();
    director->runWithScene(a);
    // The stack grows at once, but no scene is running until a frame has carried out the switch.
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    EXPECT_EQ(director->getRunningScene(), nullptr);

    frame();
    EXPECT_EQ(director->getRunningScene(), a);
    // The update runs before the switch, so the scene is updated from the
    // frame after it entered; it is drawn in the frame of the switch.
    EXPECT_EQ(log, (Log{"A:enter", "A:finish", "A:draw"}));
    log.clear();
    frame();
    EXPECT_EQ(log, (Log{"A:update", "A:draw"}));
}

// A failure the program recovers from, met while the scene draws, ends that
// frame's drawing alone: the frame is finished and counted, the matrices
// the cut draw pushed are dropped, and the next frame draws as before. One
// no handler takes goes on out of the frame.
TEST_F(DirectorTest, AFailureTakenWhileTheSceneDrawsEndsThatDrawAloneAndLeavesTheMatricesAsTheyWere)
{
    RecordingScene* a = scene("A");
    a->m_recordDraws = true;
    director->runWithScene(a);
    frame();
    const int owner = 0;
    bool taking = true;
    SGAddCallbackFailureHandler(&owner, [&taking](const std::exception&) { return taking; });
    // The handler is keyed by the address of the owner and holds a reference to a local flag. This
    // guard is declared after both, so it is destroyed before them and the handler is gone first,
    // even when an assertion or exception ends the test early.
    struct Removal {
        const int* owner;
        ~Removal() { SGRemoveCallbackFailureHandler(owner); }
    } removal{&owner};
    // Both values are read after one good frame, so they are the baseline that the cut frames are
    // compared with.
    const unsigned int depth = kmGLStackDepth(KM_GL_MODELVIEW);
    const unsigned int frames = director->getTotalFrames();
    log.clear();

    a->m_drawFails = true;
    EXPECT_NO_THROW(frame());
    EXPECT_NO_THROW(frame());
    EXPECT_EQ(kmGLStackDepth(KM_GL_MODELVIEW), depth) << "the cut draws' matrices went with them";
    EXPECT_EQ(director->getTotalFrames(), frames + 2) << "each frame was finished";
    a->m_drawFails = false;
    frame();
    // Three entries: two from the cut draws, which record before they throw, and one from the draw
    // that succeeds.
    EXPECT_EQ(log, (Log{"A:draw", "A:draw", "A:draw"}));
    EXPECT_EQ(kmGLStackDepth(KM_GL_MODELVIEW), depth);

    // The handler stays installed but now answers false, so this checks a declined failure and not
    // an absent handler.
    taking = false;
    a->m_drawFails = true;
    EXPECT_THROW(frame(), std::runtime_error) << "a failure nobody takes goes on";
    a->m_drawFails = false;
    // The matrix stack is reached through free functions and not through the director, so its
    // depth is put back here by hand instead of being left to the purge.
    kmGLRestoreStackDepth(KM_GL_MODELVIEW, depth);
}

TEST_F(DirectorTest, FrameObserverHearsOfEachFrameAfterItsSceneIsDrawn)
{
    RecordingScene* a = scene("A");
    a->m_recordDraws = true;
    std::vector<unsigned int> frames;
    // Process-wide: never left behind for the next test.
    struct Removal {
        ~Removal() { SGSetFrameObserver(nullptr); }
    } removal;
    // The observer refers to locals by reference; the guard above is declared after the list of
    // counts, so the observer is removed before that list goes away. The count passed in starts at
    // 1 for a new director's first frame.
    SGSetFrameObserver([&](unsigned int count) {
        frames.push_back(count);
        // The frame is complete: the running scene has drawn it.
        log.push_back("observer");
    });
    director->runWithScene(a);
    frame();
    frame();
    EXPECT_EQ(frames, (std::vector<unsigned int>{1, 2}));
    EXPECT_EQ(log, (Log{"A:enter", "A:finish", "A:draw", "observer", "A:draw", "observer"}));

    SGSetFrameObserver(nullptr);
    frame();
    EXPECT_EQ(frames.size(), 2u);
}

// The two directions differ in cleanup: a scene that is covered exits but keeps its state for its
// return, while a popped one is cleaned up as well. B is destroyed before A enters, because the
// switch drops the last reference to the old scene first.
TEST_F(DirectorTest, PushExitsTheSceneBelowAndPopCleansUpTheTop)
{
    RecordingScene* a = scene("A");
    buildStack({a});
    director->pushScene(scene("B"));
    EXPECT_EQ(director->getRunningScene(), a);
    frame();
    EXPECT_EQ(log, (Log{"A:exitStart", "A:exit", "B:enter", "B:finish"}));
    EXPECT_EQ(director->getSceneStackCount(), 2u);
    EXPECT_FALSE(director->isSendCleanupToScene());

    log.clear();
    director->popScene();
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    EXPECT_TRUE(log.empty()) << "nothing happens before the next frame";
    frame();
    EXPECT_EQ(log, (Log{"B:exitStart", "B:exit", "B:cleanup", "B:dtor", "A:enter", "A:finish"}));
    EXPECT_EQ(director->getRunningScene(), a);
}

// A gets the cleanup that a push would not send, since it cannot come back. The stack holds one
// scene before and after, so only the log and the running scene show the change.
TEST_F(DirectorTest, ReplaceCleansUpTheOldSceneAndKeepsTheCount)
{
    buildStack({scene("A")});
    RecordingScene* b = scene("B");
    director->replaceScene(b);
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    frame();
    EXPECT_EQ(log, (Log{"A:exitStart", "A:exit", "A:cleanup", "A:dtor", "B:enter", "B:finish"}));
    EXPECT_EQ(director->getRunningScene(), b);
}

// Going from four scenes to level 1 removes D, C and B during the call itself. C and B die there,
// having no other owner, while D is still the running scene and lives until the next frame
// switches to A.
TEST_F(DirectorTest, PopToLevelSendsEachNoticeOnce)
{
    RecordingScene* a = scene("A");
    buildStack({a, scene("B"), scene("C"), scene("D")});
    ASSERT_EQ(director->getSceneStackCount(), 4u);

    director->popToSceneStackLevel(1);
    // Top down: only the running scene is told that it leaves.
    EXPECT_EQ(log, (Log{"D:exitStart", "D:exit", "D:cleanup", "C:cleanup", "C:dtor", "B:cleanup", "B:dtor"}));
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    // D has already had its cleanup during the pop, so the coming switch must not send it again.
    EXPECT_FALSE(director->isSendCleanupToScene());

    log.clear();
    frame();
    EXPECT_EQ(log, (Log{"D:dtor", "A:enter", "A:finish"})) << "the popped running scene is not exited again";
    EXPECT_EQ(director->getRunningScene(), a);
}

TEST_F(DirectorTest, PopToRootSceneKeepsTheBottom)
{
    RecordingScene* a = scene("A");
    buildStack({a, scene("B"), scene("C")});
    director->popToRootScene();
    frame();
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    EXPECT_EQ(director->getRunningScene(), a);
}

// With two scenes, level 2 equals the count, 3 lies above it and -1 is below the valid range. A
// frame follows each call, so a switch left pending by a refused request would show up in the log.
TEST_F(DirectorTest, PopToALevelAtOrAboveTheCountDoesNothing)
{
    RecordingScene* b = scene("B");
    buildStack({scene("A"), b});
    for (int level : {2, 3, -1}) {
        director->popToSceneStackLevel(level);
        frame();
        EXPECT_EQ(director->getSceneStackCount(), 2u) << level;
        EXPECT_EQ(director->getRunningScene(), b) << level;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectorTest, EndingPurgesAtTheNextPass)
{
    struct Case {
        const char* label;
        void (*endIt)(SGDirector*);
    };
    // The lambdas capture nothing and so convert to plain function pointers, which lets one table
    // hold the different ways to end. The fade entry has no scene below to fade to, so it must end
    // just like a plain pop.
    const Case cases[] = {
        {"pop to level 0", [](SGDirector* d) { d->popToSceneStackLevel(0); }},
        {"pop of the last scene", [](SGDirector* d) { d->popScene(); }},
        {"pop of the last scene with a fade", [](SGDirector* d) { d->popSceneWithTransition(0.18f); }},
        {"end", [](SGDirector* d) { d->end(); }},
    };
    for (const Case& c : cases) {
        // The previous case purged its director, so the fixture's pointer is fetched afresh and
        // the new director gets the test clock.
        director = SGDirector::sharedDirector();
        director->setTimeSource([this] { return now; });
        log.clear();
        buildStack({scene("A")});
        c.endIt(director);
        // The request itself only marks the end; the scene's farewell and the purge come in this
        // pass. The clock is not moved, as ending does not depend on elapsed time.
        director->mainLoop();
        EXPECT_EQ(log, (Log{"A:exitStart", "A:exit", "A:cleanup", "A:dtor"})) << c.label;
        // A new director, with nothing of the old one.
        SGDirector* fresh = SGDirector::sharedDirector();
        EXPECT_EQ(fresh->getSceneStackCount(), 0u) << c.label;
        EXPECT_EQ(fresh->getRunningScene(), nullptr) << c.label;
    }
}

// Each request replaces the pending scene, so B takes its place in the stack without ever being
// entered or drawn. The count is 3 although only one switch happens.
TEST_F(DirectorTest, SeveralChangesInOneFrameLeaveTheLastInEffect)
{
    buildStack({scene("A")});
    RecordingScene* c = scene("C");
    director->pushScene(scene("B"));
    director->pushScene(c);
    frame();
    EXPECT_EQ(log, (Log{"A:exitStart", "A:exit", "C:enter", "C:finish"}));
    EXPECT_EQ(director->getSceneStackCount(), 3u);
    EXPECT_EQ(director->getRunningScene(), c);
}

// The frame after the three calls matters: it shows that none of them left a pending switch that
// would exit A.
TEST_F(DirectorTest, NullScenesAreRefused)
{
    buildStack({scene("A")});
    director->pushScene(nullptr);
    director->replaceScene(nullptr);
    director->runWithScene(nullptr);
    frame();
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectorTest, DeltaTimeComesFromTheClock)
{
    // Starting the animation takes the current time as the base of the first delta; the first case
    // expects exactly the half second added after this call.
    director->startAnimation();
    struct Case {
        int advanceMicroseconds;
        float expected;
    };
    const Case cases[] = {
        {500000, 0.5f},
        {16667, 0.016667f},
        {10000000, 10.0f},  // a stall is not clamped
        {-250000, 0.0f},    // a clock going backwards never gives a negative delta
    };
    // The steps share one clock, so each case is measured from the one before. The last moves it
    // from 110.516667 s to 110.266667 s, a raw delta of -0.25 that must be reported as 0.
    for (const Case& c : cases) {
        advance(c.advanceMicroseconds);
        director->mainLoop();
        EXPECT_NEAR(director->getDeltaTime(), c.expected, 1e-5f) << c.advanceMicroseconds;
    }
}

TEST_F(DirectorTest, ActionsAndUpdatesOfTheRunningSceneAdvanceEachFrame)
{
    RecordingScene* a = scene("A");
    std::vector<float> fractions;
    // Added before the scene enters, so the action waits with its scene and makes no step in the
    // frame that builds the stack.
    a->runAction(RecordingAction::create(0.5f, &fractions));
    buildStack({a});
    director->startAnimation();
    for (int i = 0; i < 3; ++i) {
        advance(250000);
        director->mainLoop();
    }
    // Prepared while not running: the first step is in the frame after the enter.
    ASSERT_EQ(fractions.size(), 3u);
    // The first step of an action reports 0 whatever the frame's delta is. The following two add
    // 0.25 s each to a 0.5 s duration, giving 0.5 and 1.0.
    EXPECT_FLOAT_EQ(fractions[0], 0.0f);
    EXPECT_FLOAT_EQ(fractions[1], 0.5f);
    EXPECT_FLOAT_EQ(fractions[2], 1.0f);
}

// Both objects start with one reference, which the pool will give up. The extra retain brings the
// second to two, so the drain leaves it at one and destroys the other.
TEST_F(DirectorTest, EachFrameDrainsTheAutoreleasePool)
{
    bool loneDestroyed = false;
    bool keptDestroyed = false;
    (new TrackedObject(&loneDestroyed))->autorelease();
    SGObject* kept = (new TrackedObject(&keptDestroyed))->autorelease();
    kept->retain();
    frame();
    EXPECT_TRUE(loneDestroyed);
    EXPECT_FALSE(keptDestroyed);
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(kept->autoreleaseCount(), 0u);
    kept->release();
    EXPECT_TRUE(keptDestroyed);
}

// An object waiting in the pool serves as a witness: it survives the stopped pass and dies in the
// first one after the restart. The frame count does not move while stopped, though the clock does.
TEST_F(DirectorTest, StoppedAnimationRunsNoFrames)
{
    buildStack({scene("A")});
    const unsigned int frames = director->getTotalFrames();
    director->stopAnimation();
    bool destroyed = false;
    (new TrackedObject(&destroyed))->autorelease();
    frame();
    EXPECT_EQ(director->getTotalFrames(), frames);
    EXPECT_FALSE(destroyed) << "no frame, no drain";

    director->setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30.0);
    director->startAnimation();
    frame();
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_TRUE(destroyed);
}

TEST_F(DirectorTest, PopWithTransitionFadesBackToTheSceneBelow)
{
    RecordingScene* a = scene("A");
    buildStack({a, scene("B")});
    director->startAnimation();

    director->popSceneWithTransition(0.18f);
    // The pop takes effect on the stack at once, while the running scene and the log stay as they
    // were until the next frame.
    ASSERT_EQ(director->getSceneStackCount(), 1u);
    EXPECT_EQ(dynamic_cast<SGTransitionFade*>(director->getRunningScene()), nullptr)
        << "the switch waits for the next frame";
    EXPECT_TRUE(log.empty());

    frame();
    auto* fade = dynamic_cast<SGTransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr) << "the running scene is the fade";
    EXPECT_EQ(fade->getInScene(), a);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.18f);
    // The director leaves the outgoing scene to the transition: B hears that
    // it is leaving from the fade, A enters at the start of the fade.
    EXPECT_EQ(log, (Log{"B:exitStart", "A:enter"}));
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents()) << "no touches while fading";

    log.clear();
    int frames = 0;
    // The limit of 60 frames keeps a fade that never ends from hanging the test. At 0.016667 s a
    // frame, ten frames cover 0.167 s of the 0.18 s fade, hence the lower bound of 10 below.
    while (director->getRunningScene() != a && frames < 60) {
        frame();
        ++frames;
    }
    ASSERT_EQ(director->getRunningScene(), a);
    EXPECT_GE(frames, 10) << "the fade lasts its duration";
    // The director does not enter A a second time; the popped scene is
    // cleaned up and destroyed with the fade.
    EXPECT_EQ(log, (Log{"B:exit", "A:finish", "B:cleanup", "B:dtor"}));
    // Touch dispatch, off during the fade, must come back when it ends, or the scene below would
    // stay deaf to input.
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    EXPECT_EQ(director->getSceneStackCount(), 1u);
}

namespace {

// A delegate with no behaviour of its own; being an object too, its reference count shows whether
// a handler still holds it.
class TouchProbe : public SGObject, public SGTouchDelegate {};

// Replaces one of the director's retained parts and checks the references.
template <typename Part>
void expectRetainedReplacement(Part* (SGDirector::*get)(), void (SGDirector::*set)(Part*), Part* replacement)
{
    SGDirector* director = SGDirector::sharedDirector();
    Part* old = (director->*get)();
    ASSERT_NE(old, nullptr);
    // Keeps the old part alive through the exchange, so that its count can still be read. The
    // replacement must arrive with the single reference of its creation, since the counts below
    // are exact: that one plus the director's makes 2.
    old->retain();
    (director->*set)(replacement);
    EXPECT_EQ((director->*get)(), replacement);
    EXPECT_EQ(replacement->retainCount(), 2u) << "the director retains the new one";
    EXPECT_EQ(old->retainCount(), 1u) << "and released the old one";
    (director->*set)(replacement);
    EXPECT_EQ(replacement->retainCount(), 2u) << "setting the same one changes nothing";
    old->release();
    // Drops the creation reference, leaving the director as the owner; the caller must not release
    // the replacement again.
    replacement->release();
}

}  // namespace

TEST_F(DirectorTest, InputDispatchersAreMadeAtInitAndReplaceable)
{
    ASSERT_NE(director->getTouchDispatcher(), nullptr);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    ASSERT_NE(director->getKeyboardDispatcher(), nullptr);
    ASSERT_NE(director->getKeypadDispatcher(), nullptr);
    ASSERT_NE(director->getAccelerometer(), nullptr);

    auto* touch = new SGTouchDispatcher();
    touch->init();
    expectRetainedReplacement(&SGDirector::getTouchDispatcher, &SGDirector::setTouchDispatcher, touch);
    expectRetainedReplacement(&SGDirector::getKeyboardDispatcher, &SGDirector::setKeyboardDispatcher,
                              new SGKeyboardDispatcher());
    expectRetainedReplacement(&SGDirector::getKeypadDispatcher, &SGDirector::setKeypadDispatcher,
                              new SGKeypadDispatcher());

    // The accelerometer is owned: the old one is deleted (the sanitizer sees
    // a leak otherwise), the same one is kept.
    auto* accelerometer = new SGAccelerometer();
    director->setAccelerometer(accelerometer);
    EXPECT_EQ(director->getAccelerometer(), accelerometer);
    director->setAccelerometer(accelerometer);
    EXPECT_EQ(director->getAccelerometer(), accelerometer);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), nullptr);
}

TEST_F(DirectorTest, PurgeEmptiesTheTouchDispatcher)
{
    SGTouchDispatcher* dispatcher = director->getTouchDispatcher();
    // Keeps the dispatcher alive past the purge, so that its handler lists can be read afterwards.
    dispatcher->retain();
    auto* targeted = new TouchProbe();
    auto* standard = new TouchProbe();
    dispatcher->addTargetedDelegate(targeted, 0, true);
    dispatcher->addStandardDelegate(standard, 0);
    ASSERT_EQ(dispatcher->getTargetedHandlers()->count() + dispatcher->getStandardHandlers()->count(), 2u);

    director->purgeDirector();
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);
    // One reference is the test's own from creation; a handler that still held the delegate would
    // make it more.
    EXPECT_EQ(targeted->retainCount(), 1u) << "the handlers let go of their delegates";
    dispatcher->release();
    targeted->release();
    standard->release();
}

// With a window 900 high, y = 100 becomes 900 - 100 = 800, and converting again gives 900 - 800 =
// 100. The x coordinate passes through unchanged.
TEST_F(DirectorTest, HeadlessConversionFlipsTheYAxis)
{
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    const SGPoint gl = director->convertToGL(SGPoint(100, 100));
    EXPECT_FLOAT_EQ(gl.x, 100);
    EXPECT_FLOAT_EQ(gl.y, 800);
    const SGPoint ui = director->convertToUI(gl);
    EXPECT_FLOAT_EQ(ui.x, 100);
    EXPECT_FLOAT_EQ(ui.y, 100);
}

// A call without an argument counts one draw, so the total is 1 + 2 = 3, and the two frames
// neither reset it nor add to it.
TEST_F(DirectorTest, DrawCallsKeepCountingWithoutStatistics)
{
    buildStack({scene("A")});
    director->incrementDrawCount();
    director->incrementDrawCount(2);
    frame();
    frame();
    EXPECT_EQ(director->getDrawCount(), 3u);
}

namespace {

// The application installs its message-box presenter and leaves it behind;
// this one takes it away again so that later tests see the plain log.
class IdleApplication : public SGApplication {
public:
    ~IdleApplication() override { SGSetMessageBoxPresenter(nullptr); }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

TEST_F(DirectorTest, StartingTheAnimationHandsTheIntervalToTheApplication)
{
    // Has to exist before the animation starts, as it is the object that receives the interval. It
    // reports 0 ticks until then.
    IdleApplication application;
    EXPECT_EQ(application.getAnimationIntervalTicks(), 0);
    director->startAnimation();
    EXPECT_EQ(application.getAnimationIntervalTicks(), SGClock::ticksForSeconds(1.0 / 60.0, SGClock::frequency()));

    // A new interval while running reaches the loop at once; while stopped,
    // at the next start.
    director->setAnimationInterval(1.0 / 30.0);
    EXPECT_EQ(application.getAnimationIntervalTicks(), SGClock::ticksForSeconds(1.0 / 30.0, SGClock::frequency()));
    director->stopAnimation();
    director->setAnimationInterval(1.0 / 20.0);
    EXPECT_EQ(application.getAnimationIntervalTicks(), SGClock::ticksForSeconds(1.0 / 30.0, SGClock::frequency()));
    director->startAnimation();
    EXPECT_EQ(application.getAnimationIntervalTicks(), SGClock::ticksForSeconds(1.0 / 20.0, SGClock::frequency()));
}

namespace {

// A screen that lays itself out again instead of being fitted.
class RelayingNode : public SGNode {
public:
    static RelayingNode* create()
    {
        auto* node = new RelayingNode();
        node->init();
        node->autorelease();
        return node;
    }
    // Replaces the base fitting altogether, so the node is neither scaled nor moved by it. It
    // keeps the two sizes for the test to check and places itself 10 units in from the top right
    // of the new window.
    void fitToWindow(const SGSize& before, const SGSize& after) override
    {
        seen = {before, after};
        setPosition(SGPoint(after.width - 10, after.height - 10));
    }
    std::pair<SGSize, SGSize> seen;
};

// Box of a node in world coordinates, taken from two opposite corners. That is exact for nodes
// that are moved, scaled or flipped, but not for rotated ones. A 400 x 300 node at scale 2,
// centred on (800, 450), has corners (400, 150) and (1200, 750), so its box is 800 x 600.
SGRect worldBoxOf(SGNode* node)
{
    const SGPoint a = node->convertToWorldSpace(SGPoint(0, 0));
    const SGPoint b = node->convertToWorldSpace(SGPoint(node->getContentSize().width, node->getContentSize().height));
    return SGRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace

TEST_F(DirectorTest, ScenesLaidOutForTheOldWindowFitTheNewOne)
{
    struct Case {
        const char* name;
        SGSize after;
    };
    const Case cases[] = {
        {"narrower", SGSize(1000, 900)},
        {"shorter", SGSize(1600, 600)},
        {"larger and wider", SGSize(2400, 1000)},
        {"full screen of another shape", SGSize(1280, 1024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SGSize before(1600, 900);
        // The size has to be in place before the scenes are made, since they are laid out for it.
        // Both a covered scene and the running one get children, because the fit must reach the
        // whole stack.
        director->setWinSize(before);
        RecordingScene* below = scene("below");
        RecordingScene* top = scene("top");
        buildStack({below, top});
        // A button in the top right corner, a panel in the middle (scaled
        // and anchored at its centre), and a screen that relays itself out.
        SGNode* corner = SGNode::create();
        corner->setContentSize(SGSize(100, 50));
        corner->setPosition(SGPoint(1500, 850));
        top->addChild(corner);
        SGNode* panel = SGNode::create();
        panel->setContentSize(SGSize(400, 300));
        panel->setAnchorPoint(SGPoint(0.5f, 0.5f));
        panel->setScale(2.0f);
        panel->setPosition(SGPoint(800, 450));
        below->addChild(panel);
        // A layer is placed by its lower-left corner but scales about its centre.
        SGNode* layer = SGNode::create();
        layer->setContentSize(SGSize(300, 200));
        layer->setAnchorPoint(SGPoint(0.5f, 0.5f));
        // Placed by its corner, the layer spans 1300 + 300 = 1600 and 700 + 200 = 900, so it
        // touches the same window corner as the button, which makes their edges comparable after
        // the fit.
        layer->ignoreAnchorPointForPosition(true);
        layer->setPosition(SGPoint(1300, 700));
        top->addChild(layer);
        RelayingNode* own = RelayingNode::create();
        top->addChild(own);

        // The new size is set first: the fit is told only the old one and takes the new one from
        // the director.
        director->setWinSize(c.after);
        director->fitScenesToWindow(before);

        const SGRect window(0, 0, c.after.width, c.after.height);
        // One factor for both axes, the smaller ratio, keeps shapes undistorted. For 1000 x 900 it
        // is min(0.625, 1) = 0.625, so the content is 1000 x 562.5 and is centred: the button's
        // right edge is at (1000 + 1000) / 2 = 1000 and its top at (900 + 562.5) / 2 = 731.25.
        const float scale = std::min(c.after.width / before.width, c.after.height / before.height);
        for (SGScene* s : {static_cast<SGScene*>(below), static_cast<SGScene*>(top)}) {
            EXPECT_FLOAT_EQ(s->getContentSize().width, c.after.width);
            EXPECT_FLOAT_EQ(s->getContentSize().height, c.after.height);
        }
        const SGRect cornerBox = worldBoxOf(corner);
        EXPECT_NEAR(cornerBox.getMaxX(), (c.after.width + before.width * scale) / 2, 0.01f);
        EXPECT_NEAR(cornerBox.getMaxY(), (c.after.height + before.height * scale) / 2, 0.01f);
        EXPECT_NEAR(cornerBox.size.width, 100 * scale, 0.01f);
        const SGRect panelBox = worldBoxOf(panel);
        EXPECT_NEAR(panelBox.getMidX(), c.after.width / 2, 0.01f);
        EXPECT_NEAR(panelBox.getMidY(), c.after.height / 2, 0.01f);
        // The panel is 300 high at scale 2, so 600 before the fit; its own scale is multiplied by
        // the factor, not replaced.
        EXPECT_NEAR(panelBox.size.height, 600 * scale, 0.01f);
        const SGRect layerBox = worldBoxOf(layer);
        EXPECT_NEAR(layerBox.getMaxX(), cornerBox.getMaxX(), 0.01f);
        EXPECT_NEAR(layerBox.getMaxY(), cornerBox.getMaxY(), 0.01f);
        EXPECT_NEAR(layerBox.size.width, 300 * scale, 0.01f);
        for (const SGRect& box : {cornerBox, panelBox, layerBox}) {
            EXPECT_GE(box.getMinX(), -0.01f);
            EXPECT_GE(box.getMinY(), -0.01f);
            EXPECT_LE(box.getMaxX(), window.getMaxX() + 0.01f);
            EXPECT_LE(box.getMaxY(), window.getMaxY() + 0.01f);
        }
        EXPECT_FLOAT_EQ(own->seen.first.width, before.width);
        EXPECT_FLOAT_EQ(own->seen.second.width, c.after.width);
        EXPECT_FLOAT_EQ(own->getPosition().x, c.after.width - 10);
        // A scale of 1 shows that a node which lays itself out is not scaled on top of that.
        EXPECT_FLOAT_EQ(own->getScaleX(), 1.0f);

        // The same size again, or no change at all, moves nothing.
        const SGPoint kept = corner->getPosition();
        director->fitScenesToWindow(c.after);
        EXPECT_FLOAT_EQ(corner->getPosition().x, kept.x);
        // The next case starts on a director of its own.
        director->purgeDirector();
        // The fixture's pointer is stale after the purge and must be renewed before the loop goes
        // on.
        director = SGDirector::sharedDirector();
        director->setTimeSource([this] { return now; });
        log.clear();
    }
}

// A window shrunk to a sliver or to a shape of its own and then given its
// size back shows the scene as it was laid out, however often it happens: the
// fits do not compound. A node added while the window was small keeps the
// layout it was given for that window's size.
TEST_F(DirectorTest, AWindowGivenItsSizeBackShowsTheLayoutAsItWas)
{
    const SGSize laidOut(1742, 980);
    director->setWinSize(laidOut);
    RecordingScene* only = scene("only");
    buildStack({only});
    SGNode* corner = SGNode::create();
    corner->setContentSize(SGSize(100, 50));
    corner->setPosition(SGPoint(1600, 900));
    only->addChild(corner);
    SGNode* panel = SGNode::create();
    panel->setContentSize(SGSize(400, 300));
    panel->setAnchorPoint(SGPoint(0.5f, 0.5f));
    panel->ignoreAnchorPointForPosition(true);
    panel->setScale(1.5f);
    panel->setPosition(SGPoint(700, 340));
    only->addChild(panel);
    // Taken before any change of size; each detour is compared with these boxes and not with the
    // previous result, so small drifts cannot add up unnoticed.
    const SGRect cornerBox = worldBoxOf(corner);
    const SGRect panelBox = worldBoxOf(panel);

    // The design sizes the game chooses for a 1 x 1 and a 200 x 100 window.
    const SGSize detours[][2] = {
        {SGSize(1600, 1600), SGSize(3200, 1600)},
        {SGSize(3200, 1600), SGSize(1600, 1600)},
        {SGSize(1600, 1600), SGSize(1600, 1600)},
    };
    SGNode* addedWhileSmall = nullptr;
    for (const auto& detour : detours) {
        // This is the current window size and hides the fixture's clock of the same name inside
        // the loop. Each fit is given the size left by the step before, so the chain of old and
        // new sizes has no gaps.
        SGSize now = laidOut;
        for (const SGSize& size : detour) {
            director->setWinSize(size);
            director->fitScenesToWindow(now);
            now = size;
        }
        // Added once, at the end of the first detour, when the window is 3200 x 1600; its top
        // right corner then sits at (3200, 1600). Later detours take it along with the other
        // nodes.
        if (addedWhileSmall == nullptr) {
            addedWhileSmall = SGNode::create();
            addedWhileSmall->setContentSize(SGSize(200, 100));
            addedWhileSmall->setPosition(SGPoint(now.width - 200, now.height - 100));
            only->addChild(addedWhileSmall);
        }
        director->setWinSize(laidOut);
        director->fitScenesToWindow(now);
        for (const auto& [node, box] : {std::make_pair(corner, cornerBox), std::make_pair(panel, panelBox)}) {
            const SGRect shown = worldBoxOf(node);
            EXPECT_NEAR(shown.getMinX(), box.getMinX(), 0.05f);
            EXPECT_NEAR(shown.getMinY(), box.getMinY(), 0.05f);
            EXPECT_NEAR(shown.size.width, box.size.width, 0.05f);
            EXPECT_NEAR(shown.size.height, box.size.height, 0.05f);
        }
        // Laid out in the corner of the small window, it fits in the corner
        // of the large one.
        const SGRect added = worldBoxOf(addedWhileSmall);
        EXPECT_LE(added.getMaxX(), laidOut.width + 0.05f);
        EXPECT_LE(added.getMaxY(), laidOut.height + 0.05f);
        // On the way back the factor is min(1742 / 3200, 980 / 1600) = 0.544, which puts the right
        // edge at 1742 and the top near 925.5. The lower bound of 1306.5 rules out a node that was
        // shrunk towards the left.
        EXPECT_GT(added.getMaxX(), laidOut.width * 0.75f);
    }
}
