/*
 * Steps a director through scene fades frame by frame and checks what each step did. Scenes made
 * by the fixture write their notices and claimed clicks as name:event strings into one shared log,
 * so a single comparison covers the order of events across several scenes. Most tests run a first
 * scene, clear the log, hand a fade to the director by push, replace or pop, and then run frames.
 * The scene change takes effect in the next frame, not in the call, so a frame has to pass before
 * the running scene or its notices are looked at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LayersTestSupport.h"
#include "base/SGSet.h"
#include "nodes/SGCamera.h"
#include "nodes/SGLayer.h"
#include "nodes/SGLayerColor.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "platform/SGTouch.h"

using namespace sg;
using namespace sg::layerstest;

namespace {

using Log = std::vector<std::string>;

// A scene that records its notices and destruction, holding one layer that
// records the touches it claims.
class RecordingScene : public SGScene {
public:
    class ClickLayer : public SGLayer {
    public:
        bool sgTouchBegan(SGTouch*, SGEvent*) override
        {
            m_log->push_back(m_name + ":click");
            return true;
        }
        std::string m_name;
        Log* m_log = nullptr;
    };

    static RecordingScene* create(const std::string& name, Log* log)
    {
        auto* scene = new RecordingScene();
        scene->m_name = name;
        // Has to be set before the first notice: record() writes through this pointer unchecked,
        // and the destructor calls it too.
        scene->m_log = log;
        scene->init();
        auto* layer = new ClickLayer();
        layer->init();
        layer->m_name = name;
        layer->m_log = log;
        // The layer answers in sgTouchBegan, the callback for a single touch, so it asks for
        // touches one by one, and does so before touches are enabled.
        layer->setTouchMode(kSGTouchesOneByOne);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        // The scene's child list keeps the layer alive from here on, so the reference that came
        // from new is given up.
        layer->release();
        scene->autorelease();
        return scene;
    }
    // Writes to the log while the scene is dying, so the log must outlive every scene that points
    // at it.
    ~RecordingScene() override { record("dtor"); }

    void onEnter() override
    {
        record("enter");
        SGScene::onEnter();
        // Done after the base class has entered, so this is the last word on touches from the
        // scene's side; a fade that holds touches has to win against it.
        if (m_switchesTouchesOn) {
            SGDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
        }
    }
    // As a screen that takes its input back as it enters.
    void switchTouchesOnAsItEnters() { m_switchesTouchesOn = true; }
    void onEnterTransitionDidFinish() override { record("finish"); SGScene::onEnterTransitionDidFinish(); }
    void onExit() override { record("exit"); SGScene::onExit(); }
    void onExitTransitionDidStart() override { record("exitStart"); SGScene::onExitTransitionDidStart(); }
    void cleanup() override { record("cleanup"); SGScene::cleanup(); }

private:
    void record(const std::string& what) { m_log->push_back(m_name + ":" + what); }

    std::string m_name;
    Log* m_log = nullptr;
    bool m_switchesTouchesOn = false;
};

// What one frame of a transition looked like.
struct FrameState {
    // Seconds of frames run so far, counted from 1: with 15625 microsecond frames the first entry
    // reads 0.015625.
    float elapsed;
    int opacity;  // of the fade layer, -1 when it is gone
    bool inVisible;
    bool outVisible;
    // True while the director still runs the transition itself; false only in the last entry, once
    // the in scene has taken over.
    bool transitionRunning;
    bool dispatchEvents;
};

class TransitionFadeTest : public DirectorFixture {
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        touch = new SGTouch();
        touch->setTouchInfo(0, 10, 10, kSGTouchKindLeft);
        touchSet = new SGSet();
        touchSet->addObject(touch);
    }

    void TearDown() override
    {
        // Both objects came from new in SetUp, so each gets exactly one release here.
        touchSet->release();
        touch->release();
        DirectorFixture::TearDown();
    }

    RecordingScene* scene(const std::string& name) { return RecordingScene::create(name, &log); }

    void click()
    {
        // A click is a whole press: the end is sent as well, so that a claimed touch does not stay
        // open into the next click.
        touches()->touchesBegan(touchSet, nullptr);
        touches()->touchesEnded(touchSet, nullptr);
    }

    // Runs frames until the transition has handed over (or a limit), noting
    // each frame. The transition is kept alive for the look.
    std::vector<FrameState> runTransition(SGTransitionScene* transition, int frameMicroseconds = kFrameMicroseconds)
    {
        constexpr int limit = 100;
        // The director drops the transition when it hands over, yet the loop still asks it for its
        // layer and scenes after that frame.
        transition->retain();
        std::vector<FrameState> states;
        for (int i = 1; i <= limit; ++i) {
            frame(frameMicroseconds);
            // Once the layer has been removed the lookup gives null, the cast passes null on, and
            // the opacity is noted as -1.
            auto* layer = dynamic_cast<SGLayerColor*>(transition->getChildByTag(kSGSceneFadeTag));
            states.push_back(FrameState{i * frameMicroseconds / 1e6f, layer ? layer->getOpacity() : -1,
                                        transition->getInScene()->isVisible(),
                                        transition->getOutScene()->isVisible(),
                                        director->getRunningScene() == transition, touches()->isDispatchEvents()});
            // Checked after the frame is noted, so the last entry shows the state just after the
            // hand-over. If the limit of 100 frames is reached instead, the last entry still has
            // transitionRunning set, which is how a caller can tell.
            if (director->getRunningScene() != transition) {
                break;
            }
        }
        transition->release();
        return states;
    }

    void runFirst(SGScene* first)
    {
        // The scene is running only after the frame, and a fade made later takes the running scene
        // as its out scene, so this comes before any create. Clearing the log drops the first
        // scene's own entering.
        director->runWithScene(first);
        frame();
        log.clear();
    }

    SGTouch* touch = nullptr;
    SGSet* touchSet = nullptr;
    Log log;
};

}  // namespace

TEST_F(TransitionFadeTest, CreateTakesTheRunningSceneAsTheOutScene)
{
    RecordingScene* a = scene("A");
    runFirst(a);
    RecordingScene* b = scene("B");
    SGTransitionFade* fade = SGTransitionFade::create(0.18f, b);
    EXPECT_EQ(fade->getInScene(), b);
    EXPECT_EQ(fade->getOutScene(), a);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.18f);
    EXPECT_TRUE(fade->isInSceneOnTop());
    EXPECT_EQ(fade->getColor(), sgc4(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(fade->getContentSize().width, 1600);

    SGTransitionFade* tinted = SGTransitionFade::create(0.5f, b, sgc3(10, 20, 30));
    EXPECT_EQ(tinted->getColor(), sgc4(10, 20, 30, 0));
}

TEST_F(TransitionFadeTest, NoFadeToAMissingScene)
{
    runFirst(scene("A"));
    EXPECT_EQ(SGTransitionFade::create(0.18f, nullptr), nullptr);
    // The null goes straight into pushScene, as it would in a one-line call: the stack keeps its
    // single scene and A is told nothing.
    director->pushScene(SGTransitionFade::create(0.18f, nullptr));
    frame();
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    EXPECT_EQ(log, Log{});
}

TEST_F(TransitionFadeTest, WithNothingRunningTheOutSceneIsAFreshEmptyScene)
{
    RecordingScene* b = scene("B");
    SGTransitionFade* fade = SGTransitionFade::create(0.18f, b);
    ASSERT_NE(fade->getOutScene(), nullptr);
    EXPECT_NE(fade->getOutScene(), b);
    EXPECT_EQ(fade->getOutScene()->getChildrenCount(), 0u);

    director->runWithScene(fade);
    const std::vector<FrameState> states = runTransition(fade);
    EXPECT_EQ(director->getRunningScene(), b);
    // The log was not cleared here, so these two entries are all that B heard from the start, each
    // of them once.
    EXPECT_EQ(log, (Log{"B:enter", "B:finish"}));
}

TEST_F(TransitionFadeTest, FadeTimelineThroughBlack)
{
    RecordingScene* a = scene("A");
    runFirst(a);
    RecordingScene* b = scene("B");
    // Frames of 1/64 s and halves of 8 frames keep the timeline exact.
    SGTransitionFade* fade = SGTransitionFade::create(0.25f, b);
    director->pushScene(fade);
    const std::vector<FrameState> states = runTransition(fade, 15625);
    ASSERT_FALSE(states.empty());
    // Still running in the last entry means that the frame limit ended the loop, which would make
    // the comparisons below meaningless.
    ASSERT_FALSE(states.back().transitionRunning) << "the transition never handed over";

    // Frame 1 enters the transition; the fade's clock starts at frame 2.
    std::vector<int> opacities;
    for (const FrameState& state : states) {
        opacities.push_back(state.opacity);
    }
    // Each half lasts 0.125 s, or 8 frames of 1/64 s, so opacity moves by 255 / 8 = 31.875 a frame
    // and is cut to a whole number: one step gives 31, two give 63 (63.75), eight give 255. On the
    // way down seven eighths give 223 (223.125). The second zero is the clock's first tick, and -1
    // is the frame of the hand-over, when the layer is gone.
    const std::vector<int> expected{0,   0,   31,  63,  95,  127, 159, 191, 223, 255,
                                    223, 191, 159, 127, 95,  63,  31,  0,   -1};
    EXPECT_EQ(opacities, expected);

    const size_t swap = 9;  // opaque: the scenes change places under black
    // Leaves out the last entry, which belongs to the hand-over and is checked on its own below.
    for (size_t i = 0; i + 1 < states.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[i].inVisible, i >= swap);
        EXPECT_EQ(states[i].outVisible, i < swap);
        EXPECT_TRUE(states[i].transitionRunning);
        EXPECT_FALSE(states[i].dispatchEvents);
    }
    // Transparent at the end; the next frame runs the in scene, with the out
    // scene (still on the stack after a push) visible again and touches on.
    const FrameState& last = states.back();
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_TRUE(last.inVisible);
    EXPECT_TRUE(last.outVisible);
    EXPECT_TRUE(last.dispatchEvents);
}

TEST_F(TransitionFadeTest, ClicksReachNobodyDuringTheFade)
{
    runFirst(scene("A"));
    // Shows that a click does arrive when no fade is about, so the empty log further down means
    // that it was held back.
    click();
    EXPECT_EQ(log, (Log{"A:click"}));
    log.clear();

    SGTransitionFade* fade = SGTransitionFade::create(0.18f, scene("B"));
    fade->retain();
    director->pushScene(fade);
    frame();
    frame();
    ASSERT_EQ(director->getRunningScene(), fade);
    // The two frames logged A's exitStart and B's enter; without them any entry left could only
    // come from the click.
    log.clear();
    click();
    EXPECT_EQ(log, Log{});

    runTransition(fade);
    fade->release();
    log.clear();
    click();
    EXPECT_EQ(log, (Log{"B:click"}));
}

// From the moment a fade is handed to the director until it has ended no
// click reaches either scene: not one queued behind the press that asked
// for it (before the fade's first frame), nor one while it runs, though the
// scene it brings in switches touches on as it enters; after it, clicks
// reach the new scene. A pop through a fade holds them the same way.
TEST_F(TransitionFadeTest, NoClickReachesEitherSceneFromTheHandOverToTheFadesEnd)
{
    const struct {
        const char* name;
        // With 0 the click falls between the call and the next frame, while the old scene is still
        // the running one and the fade is only queued.
        int framesBeforeClick;
        bool eager;
        bool pop;
    } cases[] = {
        {"queued behind the push", 0, false, false},
        {"during the fade", 3, false, false},
        {"during the fade, the new scene switching touches on", 3, true, false},
        {"queued behind a pop", 0, false, true},
        {"during a pop's fade", 3, false, true},
    };
    runFirst(scene("A"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingScene* b = scene("B");
        if (c.eager) {
            b->switchTouchesOnAsItEnters();
        }
        // A pop needs something to leave, so B is first pushed without a fade and the fade then
        // leads back to A. That is why A takes the final click in these cases and B in the others.
        if (c.pop) {
            director->pushScene(b);
            frame();
            director->popSceneWithTransition(0.18f);
        } else {
            director->pushScene(SGTransitionFade::create(0.18f, b));
        }
        for (int i = 0; i < c.framesBeforeClick; ++i) {
            frame();
        }
        log.clear();
        click();
        EXPECT_EQ(log, Log{});
        // Both conditions are needed: with no frames run yet the fade is still only the next scene
        // and the running one is plain, so looking at the running scene alone would end the wait
        // too early. The 40 frames keep a stuck fade from looping forever.
        for (int i = 0; i < 40 && (director->getNextScene() != nullptr ||
                                   dynamic_cast<SGTransitionScene*>(director->getRunningScene()) != nullptr);
             ++i) {
            frame();
        }
        log.clear();
        click();
        EXPECT_EQ(log, (Log{c.pop ? "A:click" : "B:click"})) << "the fade over, the scene shown takes clicks";
        // Brings the stack back to A alone for the next case; the pop cases have already ended
        // there.
        if (!c.pop) {
            director->popScene();
            frame();
        }
    }
}

// A fade handed to the director and set aside for a plain scene before its
// first frame gives the touches it held to that scene.
TEST_F(TransitionFadeTest, AFadeSetAsideBeforeItRunsHoldsNoTouches)
{
    runFirst(scene("A"));
    director->replaceScene(SGTransitionFade::create(0.18f, scene("B")));
    // No frame lies between the two calls, so the fade is replaced while still queued and never
    // gets to run an ending that could give the touches back.
    director->replaceScene(scene("C"));
    frame();
    log.clear();
    click();
    EXPECT_EQ(log, (Log{"C:click"}));
}

TEST_F(TransitionFadeTest, PushThroughAFadeThenPop)
{
    RecordingScene* a = scene("A");
    runFirst(a);
    SGTransitionFade* fade = SGTransitionFade::create(0.18f, scene("B"));
    fade->retain();
    director->pushScene(fade);
    frame();
    EXPECT_EQ(log, (Log{"A:exitStart", "B:enter"})) << "both told at the start";
    log.clear();

    runTransition(fade);
    EXPECT_EQ(log, (Log{"A:exit", "B:finish"})) << "both told at the end; the pushed-over scene is not cleaned up";
    fade->release();
    EXPECT_EQ(director->getSceneStackCount(), 2u);
    log.clear();

    director->popScene();
    frame();
    // The test keeps no reference to B, so the pop also destroys it, and all of that happens
    // before A is entered again.
    EXPECT_EQ(log, (Log{"B:exitStart", "B:exit", "B:cleanup", "B:dtor", "A:enter", "A:finish"}));
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_TRUE(a->isVisible());
}

TEST_F(TransitionFadeTest, ReplaceThroughAFadeCleansTheOutSceneUp)
{
    runFirst(scene("A"));
    SGTransitionFade* fade = SGTransitionFade::create(0.18f, scene("B"));
    director->replaceScene(fade);
    frame();
    EXPECT_EQ(log, (Log{"A:exitStart", "B:enter"}));
    log.clear();

    runTransition(fade);
    // One frame beyond the hand-over, so that A's cleanup and destruction, which come after B's
    // finish, are in the log.
    frame();
    EXPECT_EQ(log, (Log{"A:exit", "B:finish", "A:cleanup", "A:dtor"}));
    EXPECT_EQ(director->getSceneStackCount(), 1u);
}

TEST_F(TransitionFadeTest, PopWithTransitionFadesBackToTheSceneBelow)
{
    RecordingScene* a = scene("A");
    runFirst(a);
    director->pushScene(scene("B"));
    frame();
    log.clear();

    director->popSceneWithTransition(0.18f);
    frame();
    // The director makes this fade itself, so the test can get hold of it only as the running
    // scene, and only after a frame.
    auto* fade = dynamic_cast<SGTransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    EXPECT_EQ(fade->getInScene(), a);
    EXPECT_EQ(log, (Log{"B:exitStart", "A:enter"}));
    log.clear();

    runTransition(fade);
    frame();
    EXPECT_EQ(log, (Log{"B:exit", "A:finish", "B:cleanup", "B:dtor"}));
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    click();
    EXPECT_EQ(log.back(), "A:click");
}

TEST_F(TransitionFadeTest, InSceneArrivesAtRestWithDefaultCameras)
{
    RecordingScene* a = scene("A");
    runFirst(a);
    RecordingScene* b = scene("B");
    // Moves, scales and turns the scene and shifts its camera beforehand, so the resting values
    // checked below cannot just be the ones it was made with.
    b->setPosition(SGPoint(5, 7));
    b->setScale(2.0f);
    b->setRotation(30.0f);
    b->getCamera()->setEyeXYZ(1, 2, 3);
    SGTransitionFade* fade = SGTransitionFade::create(0.18f, b);
    director->pushScene(fade);
    runTransition(fade);

    // The out scene is checked as well, since the fade hides it half-way and has to leave it
    // visible and at rest under the pushed one.
    for (SGScene* s : {static_cast<SGScene*>(a), static_cast<SGScene*>(b)}) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_FLOAT_EQ(s->getPosition().x, 0);
        EXPECT_FLOAT_EQ(s->getPosition().y, 0);
        EXPECT_FLOAT_EQ(s->getScale(), 1);
        EXPECT_FLOAT_EQ(s->getRotation(), 0);
        float x, y, z;
        s->getCamera()->getEyeXYZ(&x, &y, &z);
        EXPECT_FLOAT_EQ(x, 0);
        EXPECT_FLOAT_EQ(y, 0);
        EXPECT_FALSE(s->getCamera()->isDirty());
    }
}

TEST_F(TransitionFadeTest, AFadeCutShortIsReleased)
{
    // Counts its own destruction.
    class TrackedFade : public SGTransitionFade {
    public:
        // A class local to the test body cannot reach the fixture's members, so the log is passed
        // in.
        explicit TrackedFade(Log* log) : m_log(log) {}
        ~TrackedFade() override { m_log->push_back("fade:dtor"); }

    private:
        Log* m_log;
    };

    runFirst(scene("A"));
    auto* fade = new TrackedFade(&log);
    // Set up by hand because SGTransitionFade::create would make the plain class, whose end leaves
    // no mark in the log.
    fade->initWithDuration(0.18f, scene("B"));
    fade->autorelease();
    director->replaceScene(fade);
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    // Takes the running fade's place before it has handed over to B, so it is let go without
    // reaching its normal end.
    director->replaceScene(scene("C"));
    frame();
    frame();
    EXPECT_NE(std::find(log.begin(), log.end(), "fade:dtor"), log.end());
    // Touches were held from the hand-over on, and the interrupted fade still has to give them
    // back.
    EXPECT_TRUE(touches()->isDispatchEvents());
}
