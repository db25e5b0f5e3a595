/*
 * Connects a node to the director's touch, keypad, keyboard and accelerometer services. Each input
 * has a flag that may be set at any time and a registration made only on stage. The setters act at
 * once while m_running is set; otherwise onEnter reads the flags later. onExit drops the
 * registrations but leaves the flags, so entering again restores them. Touch has further settings,
 * a mode and priority or a script entry, which registerWithTouchDispatcher reads at the moment of
 * registering.
 */
#include "nodes/SGLayer.h"

#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "director/SGScriptHandlerEntry.h"
#include "input/SGAccelerometer.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeypadDispatcher.h"
#include "input/SGTouchDispatcher.h"

namespace sg {

namespace {

SGTouchDispatcher* touchDispatcher()
{
    return SGDirector::sharedDirector()->getTouchDispatcher();
}

SGKeypadDispatcher* keypadDispatcher()
{
    return SGDirector::sharedDirector()->getKeypadDispatcher();
}

SGKeyboardDispatcher* keyboardDispatcher()
{
    return SGDirector::sharedDirector()->getKeyboardDispatcher();
}

SGAccelerometer* accelerometer()
{
    return SGDirector::sharedDirector()->getAccelerometer();
}

}  // namespace

SGLayer::SGLayer()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(SGPoint(0.5f, 0.5f));
}

SGLayer::~SGLayer()
{
    SG_SAFE_RELEASE(m_scriptTouchHandlerEntry);
}

SGLayer* SGLayer::create()
{
    SGLayer* layer = new SGLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SGLayer::init()
{
    SGDirector* director = SGDirector::sharedDirector();
    // Without a director there is no window size to take, so init fails and create returns null.
    if (director == nullptr) {
        return false;
    }
    setContentSize(director->getWinSize());
    m_touchEnabled = false;
    m_accelerometerEnabled = false;
    return true;
}

// ---------------------------------------------------------------------------
// Touch

void SGLayer::registerWithTouchDispatcher()
{
    SGTouchDispatcher* dispatcher = touchDispatcher();
    // A script entry overrides the layer's own mode and priority. A multi-touch entry registers at
    // priority 0, and its priority and swallow settings are not used.
    if (m_scriptTouchHandlerEntry != nullptr) {
        if (m_scriptTouchHandlerEntry->isMultiTouches()) {
            dispatcher->addStandardDelegate(this, 0);
        } else {
            dispatcher->addTargetedDelegate(this, m_scriptTouchHandlerEntry->getPriority(),
                                            m_scriptTouchHandlerEntry->getSwallowsTouches());
        }
        return;
    }
    // m_touchPriority counts only in one-by-one mode. With mode kSGTouchesOneByOne and priority -5
    // the layer becomes a targeted delegate at -5 that swallows the touches it claims; with
    // kSGTouchesAllAtOnce the same layer registers at 0.
    if (m_touchMode == kSGTouchesAllAtOnce) {
        dispatcher->addStandardDelegate(this, 0);
    } else {
        dispatcher->addTargetedDelegate(this, m_touchPriority, true);
    }
}

void SGLayer::registerScriptTouchHandler(int handler, bool isMultiTouches, int priority, bool swallowsTouches)
{
    // Releases any earlier entry first, so the layer holds at most one. The new entry is retained
    // here, and that reference is given up in unregisterScriptTouchHandler or the destructor. The
    // entry only takes effect when the layer next registers for touches.
    unregisterScriptTouchHandler();
    m_scriptTouchHandlerEntry = SGTouchScriptHandlerEntry::create(handler, isMultiTouches, priority, swallowsTouches);
    m_scriptTouchHandlerEntry->retain();
}

void SGLayer::unregisterScriptTouchHandler()
{
    SG_SAFE_RELEASE_NULL(m_scriptTouchHandlerEntry);
}

bool SGLayer::isTouchEnabled()
{
    return m_touchEnabled;
}

void SGLayer::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled) {
        return;
    }
    m_touchEnabled = enabled;
    // Off stage only the flag changes: onEnter registers.
    if (!m_running) {
        return;
    }
    if (enabled) {
        // This is a virtual call, so a subclass can choose its own way of registering. Whatever it
        // does has to be undone by removeDelegate(this), which is used here and in onExit.
        registerWithTouchDispatcher();
    } else {
        touchDispatcher()->removeDelegate(this);
    }
}

void SGLayer::setTouchMode(int mode)
{
    if (m_touchMode == mode) {
        return;
    }
    m_touchMode = mode;
    // The dispatcher knows the layer by the mode it registered with, so the layer has to leave and
    // join again. Off stage the two calls only flip the flag and back, and onEnter later uses the
    // new mode.
    if (m_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int SGLayer::getTouchMode()
{
    return m_touchMode;
}

void SGLayer::setTouchPriority(int priority)
{
    if (m_touchPriority == priority) {
        return;
    }
    m_touchPriority = priority;
    // Registers again for the same reason as setTouchMode, since the priority is handed over only
    // when registering.
    if (m_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int SGLayer::getTouchPriority()
{
    return m_touchPriority;
}

// ---------------------------------------------------------------------------
// Accelerometer, keyboard, keypad

bool SGLayer::isAccelerometerEnabled()
{
    return m_accelerometerEnabled;
}

void SGLayer::setAccelerometerEnabled(bool enabled)
{
    if (m_accelerometerEnabled == enabled) {
        return;
    }
    m_accelerometerEnabled = enabled;
    if (m_running) {
        accelerometer()->setDelegate(enabled ? this : nullptr);
    }
}

void SGLayer::setAccelerometerInterval(double interval)
{
    // The interval is not stored. A call made off stage or with the accelerometer disabled has no
    // effect and must be repeated once both conditions hold.
    if (m_accelerometerEnabled && m_running) {
        accelerometer()->setAccelerometerInterval(static_cast<float>(interval));
    }
}

bool SGLayer::isKeyboardEnabled()
{
    return m_keyboardEnabled;
}

void SGLayer::setKeyboardEnabled(bool enabled)
{
    if (m_keyboardEnabled == enabled) {
        return;
    }
    m_keyboardEnabled = enabled;
    // Like touch and keypad: registered only while on stage. A registration
    // made off stage would keep the layer alive with no exit to drop it, and
    // one dropped on exit would never come back on re-entry.
    if (!m_running) {
        return;
    }
    if (enabled) {
        keyboardDispatcher()->addDelegate(this);
    } else {
        keyboardDispatcher()->removeDelegate(this);
    }
}

bool SGLayer::isKeypadEnabled()
{
    return m_keypadEnabled;
}

void SGLayer::setKeypadEnabled(bool enabled)
{
    if (m_keypadEnabled == enabled) {
        return;
    }
    m_keypadEnabled = enabled;
    if (!m_running) {
        return;
    }
    if (enabled) {
        keypadDispatcher()->addDelegate(this);
    } else {
        keypadDispatcher()->removeDelegate(this);
    }
}

// ---------------------------------------------------------------------------
// Lifecycle

void SGLayer::onEnter()
{
    // Before the children enter: the later of two equal priorities is served
    // first, so children get touches before their parent.
    if (m_touchEnabled) {
        registerWithTouchDispatcher();
    }

    SGNode::onEnter();

    // Set after the children have entered, so when a parent and its child both want the
    // accelerometer, the parent's call comes later and replaces the child's.
    if (m_accelerometerEnabled) {
        accelerometer()->setDelegate(this);
    }
    if (m_keypadEnabled) {
        keypadDispatcher()->addDelegate(this);
    }
    if (m_keyboardEnabled) {
        keyboardDispatcher()->addDelegate(this);
    }
}

void SGLayer::onEnterTransitionDidFinish()
{
    // Set a second time because a layer leaving during the transition clears the delegate in its
    // onExit, which can come after this layer's onEnter.
    if (m_accelerometerEnabled) {
        accelerometer()->setDelegate(this);
    }
    SGNode::onEnterTransitionDidFinish();
}

void SGLayer::onExit()
{
    // The flags stay as they are. Calling setTouchEnabled(false) here instead would also
    // unregister, but onEnter would then find the flag off and not register again.
    if (m_touchEnabled) {
        touchDispatcher()->removeDelegate(this);
    }
    if (m_accelerometerEnabled) {
        accelerometer()->setDelegate(nullptr);
    }
    if (m_keypadEnabled) {
        keypadDispatcher()->removeDelegate(this);
    }
    if (m_keyboardEnabled) {
        keyboardDispatcher()->removeDelegate(this);
    }
    SGNode::onExit();
}

// ---------------------------------------------------------------------------
// Default input callbacks

bool SGLayer::sgTouchBegan(SGTouch* touch, SGEvent* event)
{
    // Claiming is the default, and a layer registered one by one without a script entry also
    // swallows what it claims. An override should return false for touches that other delegates
    // are meant to receive.
    return true;
}

void SGLayer::sgTouchMoved(SGTouch* touch, SGEvent* event) {}
void SGLayer::sgTouchEnded(SGTouch* touch, SGEvent* event) {}
void SGLayer::sgTouchCancelled(SGTouch* touch, SGEvent* event) {}
void SGLayer::sgTouchesBegan(SGSet* touches, SGEvent* event) {}
void SGLayer::sgTouchesMoved(SGSet* touches, SGEvent* event) {}
void SGLayer::sgTouchesEnded(SGSet* touches, SGEvent* event) {}
void SGLayer::sgTouchesCancelled(SGSet* touches, SGEvent* event) {}
void SGLayer::didAccelerate(SGAcceleration* accelerationValue) {}
void SGLayer::keyBackClicked() {}
void SGLayer::keyMenuClicked() {}
void SGLayer::keyPressed(int keyCode) {}
void SGLayer::keyReleased(int keyCode) {}

}  // namespace sg
