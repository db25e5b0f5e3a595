/*
 * Checks that a layer's input registrations follow the stage: the enable flags are stored at any
 * time, but the layer sits in the dispatchers only while it is running and enabled. Each test
 * starts from a running scene, adds and removes layers, and then counts handlers in the
 * dispatchers or sends input and compares a log. Lifetime matters too. create() leaves one
 * reference to the autorelease pool, which frame() drains, so a layer taken off the scene stays
 * valid until the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayersTestSupport.h"
#include "base/SGSet.h"
#include "director/SGScriptHandlerEntry.h"
#include "input/SGAccelerometer.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "platform/SGTouch.h"

using namespace sg;
using namespace sg::layerstest;

namespace {

using Log = std::vector<std::string>;

// A layer that records the touches and keys it gets, and its destruction.
class RecordingLayer : public SGLayer {
public:
    static RecordingLayer* create(const std::string& name, Log* log)
    {
        auto* layer = new RecordingLayer();
        layer->m_name = name;
        // Has to be set before the layer can die, since the destructor also writes to the log.
        layer->m_log = log;
        layer->init();
        layer->autorelease();
        return layer;
    }
    ~RecordingLayer() override { record("dtor"); }

    bool sgTouchBegan(SGTouch* touch, SGEvent* event) override
    {
        record("began");
        // Passes on the base class's answer, which decides whether the layer claims the touch. The
        // "ended" entries in the tests below depend on it being true.
        return SGLayer::sgTouchBegan(touch, event);
    }
    void sgTouchEnded(SGTouch*, SGEvent*) override { record("ended"); }
    void sgTouchesBegan(SGSet*, SGEvent*) override { record("setBegan"); }
    void keyPressed(int keyCode) override { record("pressed" + std::to_string(keyCode)); }
    void keyBackClicked() override { record("back"); }

private:
    void record(const std::string& what) { m_log->push_back(m_name + ":" + what); }

    std::string m_name;
    Log* m_log = nullptr;
};

class LayerTest : public DirectorFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it provides the director used here.
        DirectorFixture::SetUp();
        scene = SGScene::create();
        director->runWithScene(scene);
        // runWithScene() is followed by a frame so that the scene is running before a test adds
        // layers to it.
        frame();
        ASSERT_TRUE(scene->isRunning());
        touch = new SGTouch();
        touch->setTouchInfo(0, 10, 10, kSGTouchKindLeft);
        touchSet = new SGSet();
        touchSet->addObject(touch);
    }

    void TearDown() override
    {
        // Gives up the fixture's own references from the two new calls in SetUp().
        touchSet->release();
        touch->release();
        DirectorFixture::TearDown();
    }

    void click()
    {
        // The same touch object begins and ends, so a handler that claimed it at the start is the
        // one that hears its end.
        touches()->touchesBegan(touchSet, nullptr);
        touches()->touchesEnded(touchSet, nullptr);
    }

    // A layer in all-at-once mode is found in the standard list, one in one-by-one mode in the
    // targeted list. Counting both shows that a mode change leaves no entry behind.
    int standardCount(SGTouchDelegate* d) { return touchHandlerCount(touches()->getStandardHandlers(), d); }
    int targetedCount(SGTouchDelegate* d) { return touchHandlerCount(touches()->getTargetedHandlers(), d); }

    SGScene* scene = nullptr;
    SGTouch* touch = nullptr;
    SGSet* touchSet = nullptr;
    // Recording layers keep a raw pointer to this log and write to it when destroyed, so it must
    // outlive them.
    Log log;
};

}  // namespace

TEST_F(LayerTest, NewLayerTakesNoInputAndFillsTheWindow)
{
    SGLayer* layer = SGLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isAccelerometerEnabled());
    EXPECT_FALSE(layer->isKeyboardEnabled());
    EXPECT_FALSE(layer->isKeypadEnabled());
    EXPECT_EQ(layer->getTouchMode(), kSGTouchesAllAtOnce);
    EXPECT_EQ(layer->getTouchPriority(), 0);
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_FLOAT_EQ(layer->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(layer->getAnchorPoint().y, 0.5f);
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 1600);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 900);
    // Placed by its lower-left corner in spite of the centred anchor.
    const SGAffineTransform t = layer->nodeToParentTransform();
    // If the anchor counted for the position, the offsets would be -0.5 * 1600 = -800 and -0.5 *
    // 900 = -450.
    EXPECT_FLOAT_EQ(t.tx, 0);
    EXPECT_FLOAT_EQ(t.ty, 0);
}

TEST_F(LayerTest, TouchRegistrationFollowsTheStage)
{
    SGLayer* layer = SGLayer::create();
    layer->setTouchEnabled(true);
    EXPECT_EQ(standardCount(layer) + targetedCount(layer), 0) << "off stage only the flag is set";

    scene->addChild(layer);
    EXPECT_EQ(standardCount(layer), 1);
    EXPECT_EQ(targetedCount(layer), 0);
    EXPECT_EQ(touches()->findHandler(layer)->getPriority(), 0);

    // Taken out without cleanup. The touch flag survives, which is what lets the second addChild()
    // register the layer again.
    layer->removeFromParentAndCleanup(false);
    EXPECT_EQ(standardCount(layer), 0);
    scene->addChild(layer);
    EXPECT_EQ(standardCount(layer), 1) << "re-registered on entering again";

    layer->setTouchEnabled(false);
    EXPECT_EQ(standardCount(layer), 0);
    EXPECT_TRUE(layer->isRunning());
}

TEST_F(LayerTest, ModeAndPriorityReRegisterOnceAsSwallowingTargeted)
{
    SGLayer* layer = SGLayer::create();
    scene->addChild(layer);
    // Touch is enabled first, on stage, so each of the two setters below has a live registration
    // to replace. A count of one shows that the old entry went away each time.
    layer->setTouchEnabled(true);
    layer->setTouchMode(kSGTouchesOneByOne);
    layer->setTouchPriority(-10);

    EXPECT_EQ(standardCount(layer), 0);
    ASSERT_EQ(targetedCount(layer), 1);
    // The cast is valid because the check above found the layer in the targeted list.
    auto* handler = static_cast<SGTargetedTouchHandler*>(touches()->findHandler(layer));
    EXPECT_EQ(handler->getPriority(), -10);
    EXPECT_TRUE(handler->isSwallowsTouches());

    // Changing them while touch is off only stores them.
    layer->setTouchEnabled(false);
    layer->setTouchPriority(5);
    EXPECT_EQ(targetedCount(layer), 0);
    // Enabling again registers with the priority stored in the meantime.
    layer->setTouchEnabled(true);
    EXPECT_EQ(touches()->findHandler(layer)->getPriority(), 5);
}

TEST_F(LayerTest, ScriptTouchHandlerDecidesTheRegistration)
{
    struct Case {
        bool multiTouches;
        int priority;
        bool swallows;
    };
    // A multi-touch script handler goes to the standard list at priority 0, so its -7 is not used.
    // The other two go to the targeted list with their own priority and swallow setting.
    for (const Case& c : {Case{true, -7, true}, Case{false, -7, false}, Case{false, 3, true}}) {
        SCOPED_TRACE(testing::Message() << c.multiTouches << " " << c.priority << " " << c.swallows);
        SGLayer* layer = SGLayer::create();
        // The opposite of what the first case asks for, which shows that the script handler's
        // setting wins over the layer's mode.
        layer->setTouchMode(kSGTouchesOneByOne);
        layer->registerScriptTouchHandler(42, c.multiTouches, c.priority, c.swallows);
        // Still off stage, so the registration happens in addChild().
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        if (c.multiTouches) {
            EXPECT_EQ(standardCount(layer), 1);
            EXPECT_EQ(touches()->findHandler(layer)->getPriority(), 0);
        } else {
            ASSERT_EQ(targetedCount(layer), 1);
            auto* handler = static_cast<SGTargetedTouchHandler*>(touches()->findHandler(layer));
            EXPECT_EQ(handler->getPriority(), c.priority);
            EXPECT_EQ(handler->isSwallowsTouches(), c.swallows);
        }
        layer->removeFromParent();
    }
}

TEST_F(LayerTest, LowerPriorityLayerClaimsAndSwallowsTheTouch)
{
    RecordingLayer* front = RecordingLayer::create("front", &log);
    RecordingLayer* back = RecordingLayer::create("back", &log);
    RecordingLayer* sets = RecordingLayer::create("sets", &log);
    for (RecordingLayer* layer : {back, front}) {
        layer->setTouchMode(kSGTouchesOneByOne);
        layer->setTouchEnabled(true);
    }
    front->setTouchPriority(-128);
    sets->setTouchEnabled(true);
    // "back" enters before "front", so it is the priority of -128 against 0, not the order of
    // adding, that puts "front" first.
    scene->addChild(back);
    scene->addChild(front);
    scene->addChild(sets);

    click();
    // "front" claims and swallows the touch. That hides it from "back" and also from "sets",
    // although the latter is in the standard list.
    EXPECT_EQ(log, (Log{"front:began", "front:ended"}));
}

TEST_F(LayerTest, ChildLayerIsServedBeforeItsParentAtEqualPriority)
{
    RecordingLayer* parent = RecordingLayer::create("parent", &log);
    RecordingLayer* child = RecordingLayer::create("child", &log);
    for (RecordingLayer* layer : {parent, child}) {
        layer->setTouchMode(kSGTouchesOneByOne);
        layer->setTouchEnabled(true);
    }
    // The child is attached before the parent goes on stage, so both register during the one
    // addChild() on the scene. The child then claims the touch and the parent hears nothing.
    parent->addChild(child);
    scene->addChild(parent);

    click();
    EXPECT_EQ(log, (Log{"child:began", "child:ended"}));
}

TEST_F(LayerTest, KeypadRegistrationComesBackOnReentry)
{
    RecordingLayer* layer = RecordingLayer::create("layer", &log);
    scene->addChild(layer);
    // On stage, enabling registers at once.
    layer->setKeypadEnabled(true);
    SGKeypadDispatcher* keypad = director->getKeypadDispatcher();
    EXPECT_EQ(keypadHandlerCount(keypad, layer), 1);

    layer->removeFromParentAndCleanup(false);
    EXPECT_EQ(keypadHandlerCount(keypad, layer), 0);
    scene->addChild(layer);
    EXPECT_EQ(keypadHandlerCount(keypad, layer), 1);

    keypad->dispatchKeypadMSG(kSGTypeBackClicked);
    // A single entry after leaving and coming back: the key is delivered once, so no duplicate
    // registration was left.
    EXPECT_EQ(log, (Log{"layer:back"}));

    layer->setKeypadEnabled(false);
    EXPECT_EQ(keypadHandlerCount(keypad, layer), 0);
}

TEST_F(LayerTest, KeyboardRegistrationFollowsTheStageLikeTheOthers)
{
    SGKeyboardDispatcher* keyboard = director->getKeyboardDispatcher();
    RecordingLayer* layer = RecordingLayer::create("layer", &log);
    // The test's own reference, next to the pool's and the scene's. The end of the test gives them
    // up one by one.
    layer->retain();

    // Off stage: only the flag.
    layer->setKeyboardEnabled(true);
    EXPECT_EQ(keyboardHandlerCount(keyboard, layer), 0);

    scene->addChild(layer);
    EXPECT_EQ(keyboardHandlerCount(keyboard, layer), 1);
    keyboard->dispatchKeyboardMSG(13, true);
    EXPECT_EQ(log, (Log{"layer:pressed13"}));

    // Leaving and coming back keeps the layer a keyboard delegate, once.
    layer->removeFromParentAndCleanup(false);
    EXPECT_EQ(keyboardHandlerCount(keyboard, layer), 0);
    scene->addChild(layer);
    EXPECT_EQ(keyboardHandlerCount(keyboard, layer), 1);

    // While the layer is on stage, the flag alone removes and restores the registration.
    layer->setKeyboardEnabled(false);
    EXPECT_EQ(keyboardHandlerCount(keyboard, layer), 0);
    layer->setKeyboardEnabled(true);
    EXPECT_EQ(keyboardHandlerCount(keyboard, layer), 1);

    // The scene's reference goes first, then the test's, and the frame drains the pool's. The
    // destructor entry appears only if nobody else still holds the layer.
    layer->removeFromParent();
    layer->release();
    frame();  // drains the pool
    EXPECT_EQ(log.back(), "layer:dtor") << "no dispatcher holds a layer off stage";
}

TEST_F(LayerTest, KeyboardEnabledOffStageDoesNotKeepTheLayerAlive)
{
    RecordingLayer* layer = RecordingLayer::create("layer", &log);
    layer->setKeyboardEnabled(true);
    layer->setKeypadEnabled(true);
    layer->setTouchEnabled(true);
    // The pool held the only reference, so the layer is gone after this call and must not be
    // touched. A dispatcher that had retained it would have kept the log empty.
    frame();  // drains the pool
    EXPECT_EQ(log, (Log{"layer:dtor"}));
}

TEST_F(LayerTest, AccelerometerDelegateWhileOnStage)
{
    SGAccelerometer* accelerometer = director->getAccelerometer();
    SGLayer* layer = SGLayer::create();
    layer->setAccelerometerEnabled(true);
    // The accelerometer has a single delegate rather than a list, so the checks compare that
    // pointer instead of counting handlers.
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);

    scene->addChild(layer);
    EXPECT_EQ(accelerometer->getDelegate(), layer);
    layer->removeFromParent();
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);

    // Usable again because no frame has run since the removal and the pool still holds the layer.
    scene->addChild(layer);
    layer->setAccelerometerEnabled(false);
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
}

TEST_F(LayerTest, SceneFillsTheWindowFromTheOrigin)
{
    SGScene* fresh = SGScene::create();
    EXPECT_FLOAT_EQ(fresh->getContentSize().width, 1600);
    EXPECT_FLOAT_EQ(fresh->getContentSize().height, 900);
    EXPECT_TRUE(fresh->isIgnoreAnchorPointForPosition());
    EXPECT_FLOAT_EQ(fresh->getAnchorPoint().x, 0.5f);
    // The box starts at 0, 0 because the centred anchor is ignored for the position; otherwise it
    // would start at -800, -450.
    const SGRect box = fresh->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0);
    EXPECT_FLOAT_EQ(box.origin.y, 0);
}
