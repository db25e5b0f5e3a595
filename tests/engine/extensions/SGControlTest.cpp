/*
 * Tests the base control: how it registers pairs of target and action per event bit, calls them,
 * removes them, and keeps working when a handler changes or destroys things in the middle of a
 * dispatch. Listeners write a line to a shared log for each call, so one comparison covers who was
 * called, with which event and in what order. Event arguments are bit masks, and a handler gets a
 * single bit of the mask at a time. The remaining tests cover the state flags, touch positions
 * under a scaled parent and the opacity flag passed to children.
 */
#include "extensions/SGControl.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "engine/extensions/WidgetsTestSupport.h"

namespace sg::widgettest {
namespace {

using namespace extension;

constexpr SGControlEvent kEventTouchDown = 1u << 0;
constexpr SGControlEvent kEventDragInside = 1u << 2;

SGControl* makeControl()
{
    auto* control = new SGControl();
    EXPECT_TRUE(control->init());
    // The pool now holds the reference, so a control that no node adopts goes away when the pool
    // is next drained. A test that runs a frame must add the control to a parent before it.
    control->autorelease();
    return control;
}

// A target that logs "<name>:<event>" for every call.
class Listener : public SGObject {
public:
    // The log is borrowed, not owned. It must outlive the listener, so the tests declare it first.
    Listener(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    void onEvent(SGObject* sender, SGControlEvent event)
    {
        lastSender = sender;
        m_log->push_back(m_name + ":" + std::to_string(event));
    }
    // A second action on the same target, marked in the log so that removal by action can be told
    // from removal by target.
    void onOther(SGObject*, SGControlEvent event) { m_log->push_back(m_name + "/other:" + std::to_string(event)); }
    SGObject* lastSender = nullptr;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

using ControlTest = WidgetFixture;

TEST_F(ControlTest, InitialStateAndEnabledState)
{
    SGControl* control = makeControl();
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(control->isSelected());
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(control->getState(), kSGControlStateNormal);
    EXPECT_EQ(control->getTouchPriority(), kSGControlDefaultTouchPriority);
    EXPECT_FALSE(control->isTouchEnabled());
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), kSGControlStateDisabled);
    control->setEnabled(true);
    EXPECT_EQ(control->getState(), kSGControlStateNormal);
    control->setSelected(true);
    // Selected and highlighted are set together to show that neither flag clears the other.
    control->setHighlighted(true);
    EXPECT_TRUE(control->isSelected());
    EXPECT_TRUE(control->isHighlighted());
}

TEST_F(ControlTest, OnePairForTwoEventsIsCalledPerEventLowestFirst)
{
    std::vector<std::string> log;
    Listener a("a", &log);
    // The count is compared with its value before registration. Since the control keeps a bare
    // pointer, a target has to be unregistered or outlive the last event sent to it.
    const uint32_t countBefore = a.retainCount();
    SGControl* control = makeControl();
    // The mask holds the bits 256 and 1. One call files the pair in the dispatch list of each bit.
    control->addTargetWithActionForControlEvents(&a, sgcontrol_selector(Listener::onEvent),
                                                 kSGControlEventValueChanged | kEventTouchDown);
    EXPECT_EQ(a.retainCount(), countBefore) << "targets are not retained";
    EXPECT_EQ(control->dispatchListForControlEvent(kEventTouchDown)->count(), 1u);
    EXPECT_EQ(control->dispatchListForControlEvent(kSGControlEventValueChanged)->count(), 1u);

    // 257 is 256 + 1, so both events are sent in one call. The log shows bit 1 before bit 256
    // although the registration named them the other way round.
    control->sendActionsForControlEvents(257);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:256"}));
    EXPECT_EQ(a.lastSender, control);
}

TEST_F(ControlTest, PairsAreCalledInRegistrationOrderAndDuplicatesTwice)
{
    std::vector<std::string> log;
    Listener a("a", &log);
    Listener b("b", &log);
    SGControl* control = makeControl();
    const SEL_CCControlHandler onEvent = sgcontrol_selector(Listener::onEvent);
    control->addTargetWithActionForControlEvents(&a, onEvent, kSGControlEventValueChanged);
    control->addTargetWithActionForControlEvents(&b, onEvent, kSGControlEventValueChanged);
    // Registering the same pair again is not filtered out: it gets a second place at the end of
    // the list and a second call.
    control->addTargetWithActionForControlEvents(&a, onEvent, kSGControlEventValueChanged);
    control->sendActionsForControlEvents(kSGControlEventValueChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"a:256", "b:256", "a:256"}));
}

TEST_F(ControlTest, SendingAnEventNobodyListensToCallsNothing)
{
    std::vector<std::string> log;
    Listener a("a", &log);
    SGControl* control = makeControl();
    control->addTargetWithActionForControlEvents(&a, sgcontrol_selector(Listener::onEvent), kEventTouchDown);
    // Neither bit has a listener, and the one that is registered for another event must stay
    // silent.
    control->sendActionsForControlEvents(kEventDragInside | (1u << 9));  // bit 9 is not an event
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(control->dispatchListForControlEvent(kEventDragInside)->count(), 0u);
}

TEST_F(ControlTest, RemovalMatchesTargetActionOrBoth)
{
    // A null target or action in the removal matches anything, so the two flags choose which of
    // the arguments is filled in. The last column is what the log holds after one event is sent to
    // the pairs that are left.
    struct Case {
        const char* name;
        bool byTarget;
        bool byAction;
        std::vector<std::string> remaining;
    };
    const Case cases[] = {
        {"target and action", true, true, {"a/other:256", "b:256", "b/other:256"}},
        {"target only", true, false, {"b:256", "b/other:256"}},
        {"action only", false, true, {"a/other:256", "b/other:256"}},
        {"neither: everything", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Listener a("a", &log);
        Listener b("b", &log);
        SGControl* control = makeControl();
        const SEL_CCControlHandler onEvent = sgcontrol_selector(Listener::onEvent);
        const SEL_CCControlHandler onOther = sgcontrol_selector(Listener::onOther);
        const SGControlEvent changed = kSGControlEventValueChanged;
        // a's pair stands in two neighbouring places: both go.
        control->addTargetWithActionForControlEvents(&a, onEvent, changed);
        control->addTargetWithActionForControlEvents(&a, onEvent, changed);
        control->addTargetWithActionForControlEvents(&a, onOther, changed);
        control->addTargetWithActionForControlEvents(&b, onEvent, changed);
        control->addTargetWithActionForControlEvents(&b, onOther, changed);
        control->removeTargetWithActionForControlEvents(c.byTarget ? &a : nullptr, c.byAction ? onEvent : nullptr,
                                                        changed);
        control->sendActionsForControlEvents(kSGControlEventValueChanged);
        EXPECT_EQ(log, c.remaining);
    }
}

TEST_F(ControlTest, RemovalTouchesOnlyTheGivenEvents)
{
    std::vector<std::string> log;
    Listener a("a", &log);
    SGControl* control = makeControl();
    control->addTargetWithActionForControlEvents(&a, sgcontrol_selector(Listener::onEvent),
                                                 kEventTouchDown | kSGControlEventValueChanged);
    // Two nulls clear the whole list, but just for the event in the mask. The same pair stays
    // registered for the value-changed event.
    control->removeTargetWithActionForControlEvents(nullptr, nullptr, kEventTouchDown);
    control->sendActionsForControlEvents(kEventTouchDown | kSGControlEventValueChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"a:256"}));
}

// A listener that unregisters another (or itself) from inside its call.
class Unregisterer : public SGObject {
public:
    void onEvent(SGObject* sender, SGControlEvent event)
    {
        ++calls;
        // The null action removes the victim's pairs whatever their action, and the event passed
        // on limits this to the list being walked at that moment.
        static_cast<SGControl*>(sender)->removeTargetWithActionForControlEvents(victim, nullptr, event);
    }
    // Must be set before an event is sent. Left null, it would match any target and empty the
    // list.
    SGObject* victim = nullptr;
    int calls = 0;
};

TEST_F(ControlTest, APairRemovedDuringDispatchIsNotCalled)
{
    std::vector<std::string> log;
    Listener later("later", &log);
    Unregisterer first;
    first.victim = &later;
    SGControl* control = makeControl();
    control->addTargetWithActionForControlEvents(&first, sgcontrol_selector(Unregisterer::onEvent),
                                                 kSGControlEventValueChanged);
    control->addTargetWithActionForControlEvents(&later, sgcontrol_selector(Listener::onEvent),
                                                 kSGControlEventValueChanged);
    // The first listener runs first because it was registered first, so the later one is removed
    // before its turn. A dispatch that ran over a plain copy of the list would still call it.
    control->sendActionsForControlEvents(kSGControlEventValueChanged);
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(log.empty());

    Unregisterer self;
    self.victim = &self;
    control->addTargetWithActionForControlEvents(&self, sgcontrol_selector(Unregisterer::onEvent),
                                                 kSGControlEventValueChanged);
    control->sendActionsForControlEvents(kSGControlEventValueChanged);
    // The second send shows that the pair which removed itself is really gone: its counter stays
    // at 1. The listener named first is still registered and runs in both sends.
    control->sendActionsForControlEvents(kSGControlEventValueChanged);
    EXPECT_EQ(self.calls, 1);
}

// Closes the screen holding the control from inside its handler.
class Closer : public SGObject {
public:
    void onEvent(SGObject* sender, SGControlEvent)
    {
        // The handler runs once for each of two events. By the second the screen has been removed,
        // so the parent is looked up again and tested for null.
        if (SGNode* screen = static_cast<SGNode*>(sender)->getParent()) {
            screen->removeFromParent();
        }
        ++calls;
    }
    int calls = 0;
};

TEST_F(ControlTest, AHandlerMayDestroyTheControl)
{
    SGLayer* screen = SGLayer::create();
    scene->addChild(screen);
    SGControl* control = makeControl();
    screen->addChild(control);
    frame();  // the pool lets go: the screen alone keeps the control
    // The handler lives on the stack, outside the screen it closes, so it survives the removal.
    Closer closer;
    control->addTargetWithActionForControlEvents(&closer, sgcontrol_selector(Closer::onEvent),
                                                 kSGControlEventValueChanged | kEventTouchDown);
    // The first of the two events drops the last lasting reference to the control while its own
    // method is still running. The control must stay alive until the loop over the event bits
    // ends.
    control->sendActionsForControlEvents(kSGControlEventValueChanged | kEventTouchDown);
    frame();
    EXPECT_EQ(closer.calls, 2) << "the walk ends on the control it started with";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The holder is moved and doubled in size, so a test that forgot the parent's transform would
// fail. The control's corner is at 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70, and its 40 x 20 points
// cover 80 x 40 in the world.
TEST_F(ControlTest, TouchLocationAndInsideTestUseTheParentSpace)
{
    SGNode* holder = SGNode::create();
    holder->setPosition(SGPoint(100, 50));
    holder->setScale(2.0f);
    scene->addChild(holder);
    SGControl* control = makeControl();
    control->setContentSize(SGSize(40, 20));
    control->setPosition(SGPoint(10, 10));
    holder->addChild(control);
    // The control covers world x 120..200, y 70..110.
    struct Case {
        float x, y;
        bool inside;
        SGPoint local;
    };
    const Case cases[] = {
        {140, 80, true, {10, 5}}, {120, 70, true, {0, 0}},   {200, 110, true, {40, 20}},
        {119, 80, false, {-0.5f, 5}}, {150, 111, false, {15, 20.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        sgtest::TouchDriver pointer;
        // Touch positions are given with y running down from the top of the window, while the
        // table uses y running up, hence the subtraction.
        pointer.touch()->setTouchInfo(0, c.x, kWinHeight - c.y, kSGTouchKindLeft);
        EXPECT_EQ(control->isTouchInside(pointer.touch()), c.inside);
        const SGPoint local = control->getTouchLocation(pointer.touch());
        EXPECT_NEAR(local.x, c.local.x, 1e-4);
        EXPECT_NEAR(local.y, c.local.y, 1e-4);
    }
}

TEST_F(ControlTest, OpacityModifyFlagReachesColouredChildren)
{
    SGControl* control = makeControl();
    SGSprite* child = sprite(10, 10);
    // Starts out false, so that a true at the end can come from the control alone.
    child->setOpacityModifyRGB(false);
    control->addChild(child);
    control->addChild(SGNode::create());  // no colour: passed over
    control->setOpacityModifyRGB(true);
    EXPECT_TRUE(control->isOpacityModifyRGB());
    EXPECT_TRUE(child->isOpacityModifyRGB());
}

}  // namespace
}  // namespace sg::widgettest
