/*
 * Adds state flags and event dispatch to a layer. Handlers are kept as SGInvocation objects in one
 * list per event bit, and registering, removing and sending all reach those lists through
 * dispatchListForControlEvent. init creates the table behind them, so it must have run before any
 * of the three is called. The flag setters store their value first and then call the virtual
 * needsLayout, so an override sees the new state.
 */
#include "extensions/SGControl.h"

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "platform/SGTouch.h"

namespace sg::extension {

namespace {

// Calls visit for each event bit set in events, lowest first.
template <typename Visit>
void forEachEventBit(SGControlEvent events, Visit visit)
{
    // A mask of 0x101 visits 1 and then 256; bits from 1 << 9 upwards are ignored.
    for (int i = 0; i < kSGControlEventTotalNumber; ++i) {
        const SGControlEvent bit = 1u << i;
        if ((events & bit) != 0) {
            visit(bit);
        }
    }
}

}  // namespace

SGControl::~SGControl()
{
    SG_SAFE_RELEASE(m_dispatchTable);
}

bool SGControl::init()
{
    if (!SGLayerRGBA::init()) {
        return false;
    }
    m_state = kSGControlStateNormal;
    // These setters are virtual and call needsLayout, so a subclass's overrides run here, before
    // the subclass has finished its own init. They must cope with members that are still null.
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    setTouchPriority(kSGControlDefaultTouchPriority);
    // Lets init run a second time without leaking the table; pairs registered before that are
    // dropped with it.
    SG_SAFE_RELEASE(m_dispatchTable);
    m_dispatchTable = new SGDictionary();
    return true;
}

void SGControl::registerWithTouchDispatcher()
{
    SGDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void SGControl::onEnter()
{
    SGLayerRGBA::onEnter();
}

void SGControl::onExit()
{
    SGLayerRGBA::onExit();
}

void SGControl::setOpacityModifyRGB(bool value)
{
    m_opacityModifyRGB = value;
    if (m_children == nullptr) {
        return;
    }
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        // Children without a colour part fail the cast and are skipped.
        if (auto* coloured = dynamic_cast<SGRGBAProtocol*>(m_children->objectAtIndex(i))) {
            coloured->setOpacityModifyRGB(value);
        }
    }
}

bool SGControl::isOpacityModifyRGB()
{
    return m_opacityModifyRGB;
}

SGControlState SGControl::getState()
{
    return m_state;
}

void SGControl::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // The state follows the enabled flag alone; selecting or highlighting does not change what
    // getState answers.
    m_state = enabled ? kSGControlStateNormal : kSGControlStateDisabled;
    needsLayout();
}

bool SGControl::isEnabled()
{
    return m_enabled;
}

void SGControl::setSelected(bool selected)
{
    m_selected = selected;
    needsLayout();
}

bool SGControl::isSelected()
{
    return m_selected;
}

void SGControl::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    needsLayout();
}

bool SGControl::isHighlighted()
{
    return m_highlighted;
}

void SGControl::needsLayout() {}

SGArray* SGControl::dispatchListForControlEvent(SGControlEvent controlEvent)
{
    // The key is the bit's value, not its position: event 1 << 8 is stored under 256. Since a
    // missing list is created here, merely sending or removing an event leaves an empty list
    // behind.
    auto* list = static_cast<SGArray*>(m_dispatchTable->objectForKey(static_cast<int>(controlEvent)));
    if (list == nullptr) {
        list = SGArray::create();
        m_dispatchTable->setObject(list, static_cast<int>(controlEvent));
    }
    return list;
}

void SGControl::sendActionsForControlEvents(SGControlEvent controlEvents)
{
    // A handler may unregister pairs, or close the screen that holds this
    // control: the control and the pairs being walked stay alive until the
    // walk ends, and a pair removed by an earlier handler is not called.
    const SGHeld control(this);
    forEachEventBit(controlEvents, [this](SGControlEvent bit) {
        SGArray* list = dispatchListForControlEvent(bit);
        // Ends the work for this bit only; the higher bits are still visited.
        if (list->count() == 0) {
            return;
        }
        // A plain copy of the pointers (copying the array would copy the pairs).
        auto* snapshot = new SGArray(list->count());
        const SGHeld owned = SGHeld::adopt(snapshot);
        for (SGObject* invocation : *list) {
            snapshot->addObject(invocation);
        }
        for (unsigned int i = 0; i < snapshot->count(); ++i) {
            auto* invocation = static_cast<SGInvocation*>(snapshot->objectAtIndex(i));
            // The list is fetched and checked anew before each call, because the previous handler
            // may have changed it. A pair that a handler adds for this same bit is not in the
            // snapshot and waits for the next send.
            if (dispatchListForControlEvent(bit)->containsObject(invocation)) {
                invocation->invoke(this);
            }
        }
    });
}

void SGControl::addTargetWithActionForControlEvents(SGObject* target, SEL_CCControlHandler action,
                                                    SGControlEvent controlEvents)
{
    forEachEventBit(controlEvents, [&](SGControlEvent bit) {
        // Each bit gets its own pair, so a mask of 3 creates one for event 1 and one for event 2.
        // Duplicates are not filtered: a pair registered twice is called twice.
        dispatchListForControlEvent(bit)->addObject(SGInvocation::create(target, action, bit));
    });
}

void SGControl::removeTargetWithActionForControlEvents(SGObject* target, SEL_CCControlHandler action,
                                                       SGControlEvent controlEvents)
{
    forEachEventBit(controlEvents, [&](SGControlEvent bit) {
        SGArray* list = dispatchListForControlEvent(bit);
        if (target == nullptr && action == nullptr) {
            list->removeAllObjects();
            return;
        }
        // Backwards, so that neighbouring matches are all removed.
        for (unsigned int i = list->count(); i-- > 0;) {
            auto* invocation = static_cast<SGInvocation*>(list->objectAtIndex(i));
            // A null argument acts as a wildcard: a target with a null action removes all of that
            // target's pairs for this bit.
            const bool targetMatches = target == nullptr || invocation->getTarget() == target;
            const bool actionMatches = action == nullptr || invocation->getAction() == action;
            if (targetMatches && actionMatches) {
                list->removeObjectAtIndex(i);
            }
        }
    });
}

SGPoint SGControl::getTouchLocation(SGTouch* touch)
{
    return convertToNodeSpace(touch->getLocation());
}

bool SGControl::isTouchInside(SGTouch* touch)
{
    SGPoint location = touch->getLocation();
    // boundingBox is in the parent's space, so the touch must be brought there too; without a
    // parent its location is used as it is.
    if (m_parent != nullptr) {
        location = m_parent->convertToNodeSpace(location);
    }
    return boundingBox().containsPoint(location);
}

}  // namespace sg::extension
