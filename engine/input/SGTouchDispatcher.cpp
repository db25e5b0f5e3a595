#include "input/SGTouchDispatcher.h"

#include "base/SGCallbackFailure.h"
#include "base/SGMacros.h"
#include "base/SGSet.h"
#include "input/SGStandardTouchHandler.h"
#include "input/SGTargetedTouchHandler.h"
#include "input/SGTouchDelegate.h"
#include "platform/SGTouch.h"

namespace sg {

SGTouchDispatcher::~SGTouchDispatcher()
{
    SG_SAFE_RELEASE(m_targetedHandlers);
    SG_SAFE_RELEASE(m_standardHandlers);
    SG_SAFE_RELEASE(m_handlersToAdd);
    sgCArrayFree(m_handlersToRemove);
}

bool SGTouchDispatcher::init()
{
    SG_SAFE_RELEASE(m_targetedHandlers);
    SG_SAFE_RELEASE(m_standardHandlers);
    SG_SAFE_RELEASE(m_handlersToAdd);
    sgCArrayFree(m_handlersToRemove);

    m_dispatchEvents = true;
    m_targetedHandlers = new SGArray(8);
    m_standardHandlers = new SGArray(4);
    m_handlersToAdd = new SGArray(8);
    m_handlersToRemove = sgCArrayNew(8);
    m_toAdd = false;
    m_toRemove = false;
    m_toQuit = false;
    m_locked = false;
    m_dispatchDepth = 0;
    return true;
}

SGTouchDispatcher* SGTouchDispatcher::create()
{
    auto* dispatcher = new SGTouchDispatcher();
    if (dispatcher->init()) {
        dispatcher->autorelease();
        return dispatcher;
    }
    dispatcher->release();
    return nullptr;
}

void SGTouchDispatcher::forceAddHandler(SGTouchHandler* handler, SGArray* list)
{
    // Ascending priority; a newcomer goes before the handlers of its own
    // priority, so the latest registration among equals is served first.
    unsigned int index = 0;
    SGARRAY_FOREACH(list, object)
    {
        auto* existing = static_cast<SGTouchHandler*>(object);
        if (existing->getPriority() < handler->getPriority()) {
            ++index;
        }
        if (existing->getDelegate() == handler->getDelegate()) {
            return;  // already registered: keep the first registration
        }
    }
    list->insertObject(handler, index);
}

void SGTouchDispatcher::addStandardDelegate(SGTouchDelegate* delegate, int priority)
{
    addHandler(SGStandardTouchHandler::handlerWithDelegate(delegate, priority), m_standardHandlers);
}

void SGTouchDispatcher::addTargetedDelegate(SGTouchDelegate* delegate, int priority, bool swallowsTouches)
{
    addHandler(SGTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches), m_targetedHandlers);
}

void SGTouchDispatcher::addHandler(SGTouchHandler* handler, SGArray* list)
{
    if (!handler) {
        return;
    }
    if (!m_locked) {
        forceAddHandler(handler, list);
        return;
    }
    // A removal and an addition during one dispatch cancel out.
    SGTouchDelegate* delegate = handler->getDelegate();
    if (sgCArrayContainsValue(m_handlersToRemove, delegate)) {
        sgCArrayRemoveValue(m_handlersToRemove, delegate);
        return;
    }
    m_handlersToAdd->addObject(handler);
    m_toAdd = true;
}

void SGTouchDispatcher::forceRemoveDelegate(SGTouchDelegate* delegate)
{
    if (SGTouchHandler* handler = findHandler(m_standardHandlers, delegate)) {
        m_standardHandlers->removeObject(handler);
    }
    if (SGTouchHandler* handler = findHandler(m_targetedHandlers, delegate)) {
        m_targetedHandlers->removeObject(handler);
    }
}

void SGTouchDispatcher::removeDelegate(SGTouchDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    if (!m_locked) {
        forceRemoveDelegate(delegate);
        return;
    }
    if (SGTouchHandler* pending = findHandler(m_handlersToAdd, delegate)) {
        m_handlersToAdd->removeObject(pending);
        return;
    }
    // Queue only what is registered: a queued removal of a stranger would
    // swallow a later addition of it in the same dispatch.
    if (!findHandler(m_standardHandlers, delegate) && !findHandler(m_targetedHandlers, delegate)) {
        return;
    }
    sgCArrayAppendValue(m_handlersToRemove, delegate);
    m_toRemove = true;
}

void SGTouchDispatcher::forceRemoveAllDelegates()
{
    m_standardHandlers->removeAllObjects();
    m_targetedHandlers->removeAllObjects();
}

void SGTouchDispatcher::removeAllDelegates()
{
    if (!m_locked) {
        forceRemoveAllDelegates();
    } else {
        m_toQuit = true;
    }
}

SGTouchHandler* SGTouchDispatcher::findHandler(SGArray* list, SGTouchDelegate* delegate)
{
    SGARRAY_FOREACH(list, object)
    {
        auto* handler = static_cast<SGTouchHandler*>(object);
        if (handler->getDelegate() == delegate) {
            return handler;
        }
    }
    return nullptr;
}

SGTouchHandler* SGTouchDispatcher::findHandler(SGTouchDelegate* delegate)
{
    if (SGTouchHandler* handler = findHandler(m_targetedHandlers, delegate)) {
        return handler;
    }
    return findHandler(m_standardHandlers, delegate);
}

void SGTouchDispatcher::touches(SGSet* touches, SGEvent* event, int kind)
{
    if (!touches || kind < kSGTouchBegan || kind >= kSGTouchMax) {
        return;
    }
    m_locked = true;
    ++m_dispatchDepth;

    const unsigned int targetedCount = m_targetedHandlers->count();
    const unsigned int standardCount = m_standardHandlers->count();
    // The standard handlers get what the targeted ones did not swallow.
    const bool needsMutableSet = targetedCount > 0 && standardCount > 0;
    SGSet* standardTouches = needsMutableSet ? touches->mutableCopy() : touches;

    if (targetedCount > 0) {
        for (SGObject* object : *touches) {
            auto* touch = static_cast<SGTouch*>(object);
            for (unsigned int i = 0; i < targetedCount; ++i) {
                auto* handler = static_cast<SGTargetedTouchHandler*>(m_targetedHandlers->objectAtIndex(i));
                if (!handler) {
                    break;
                }
                SGTouchDelegate* delegate = handler->getDelegate();
                SGSet* claimed = handler->getClaimedTouches();
                bool claimedHere = false;
                if (kind == kSGTouchBegan) {
                    if (m_gate && !m_gate(delegate, touch)) {
                        continue;
                    }
                    SGGuardedCallback([&] { claimedHere = delegate->sgTouchBegan(touch, event); });
                    if (claimedHere) {
                        claimed->addObject(touch);
                    }
                } else if (claimed->containsObject(touch)) {
                    claimedHere = true;
                    switch (kind) {
                    case kSGTouchMoved:
                        SGGuardedCallback([&] { delegate->sgTouchMoved(touch, event); });
                        break;
                    case kSGTouchEnded:
                        SGGuardedCallback([&] { delegate->sgTouchEnded(touch, event); });
                        claimed->removeObject(touch);
                        break;
                    case kSGTouchCancelled:
                        SGGuardedCallback([&] { delegate->sgTouchCancelled(touch, event); });
                        claimed->removeObject(touch);
                        break;
                    default:
                        break;
                    }
                }
                if (claimedHere && handler->isSwallowsTouches() && delegate->swallowsClaimedTouch(touch)) {
                    if (needsMutableSet) {
                        standardTouches->removeObject(touch);
                    }
                    break;
                }
            }
        }
    }

    if (standardCount > 0 && standardTouches->count() > 0) {
        for (unsigned int i = 0; i < standardCount; ++i) {
            auto* handler = static_cast<SGTouchHandler*>(m_standardHandlers->objectAtIndex(i));
            if (!handler) {
                break;
            }
            SGTouchDelegate* delegate = handler->getDelegate();
            if (m_gate && !m_gate(delegate, nullptr)) {
                continue;
            }
            switch (kind) {
            case kSGTouchBegan:
                SGGuardedCallback([&] { delegate->sgTouchesBegan(standardTouches, event); });
                break;
            case kSGTouchMoved:
                SGGuardedCallback([&] { delegate->sgTouchesMoved(standardTouches, event); });
                break;
            case kSGTouchEnded:
                SGGuardedCallback([&] { delegate->sgTouchesEnded(standardTouches, event); });
                break;
            case kSGTouchCancelled:
                SGGuardedCallback([&] { delegate->sgTouchesCancelled(standardTouches, event); });
                break;
            default:
                break;
            }
        }
    }

    if (needsMutableSet) {
        standardTouches->release();
    }

    // A dispatch started from inside a callback leaves the pending changes to
    // the outer one, which is still walking the lists.
    if (--m_dispatchDepth > 0) {
        return;
    }
    m_locked = false;

    if (m_toRemove) {
        m_toRemove = false;
        for (unsigned int i = 0; i < m_handlersToRemove->count; ++i) {
            forceRemoveDelegate(static_cast<SGTouchDelegate*>(m_handlersToRemove->elements[i]));
        }
        sgCArrayRemoveAllValues(m_handlersToRemove);
    }

    if (m_toAdd) {
        m_toAdd = false;
        SGARRAY_FOREACH(m_handlersToAdd, object)
        {
            if (auto* targeted = dynamic_cast<SGTargetedTouchHandler*>(object)) {
                forceAddHandler(targeted, m_targetedHandlers);
            } else {
                forceAddHandler(static_cast<SGTouchHandler*>(object), m_standardHandlers);
            }
        }
        m_handlersToAdd->removeAllObjects();
    }

    if (m_toQuit) {
        m_toQuit = false;
        forceRemoveAllDelegates();
    }
}

void SGTouchDispatcher::touchesBegan(SGSet* touches, SGEvent* event)
{
    if (m_dispatchEvents && !m_heldForSceneChange) {
        this->touches(touches, event, kSGTouchBegan);
    }
}

void SGTouchDispatcher::touchesMoved(SGSet* touches, SGEvent* event)
{
    if (m_dispatchEvents && !m_heldForSceneChange) {
        this->touches(touches, event, kSGTouchMoved);
    }
}

void SGTouchDispatcher::touchesEnded(SGSet* touches, SGEvent* event)
{
    if (m_dispatchEvents && !m_heldForSceneChange) {
        this->touches(touches, event, kSGTouchEnded);
    }
}

void SGTouchDispatcher::touchesCancelled(SGSet* touches, SGEvent* event)
{
    if (m_dispatchEvents && !m_heldForSceneChange) {
        this->touches(touches, event, kSGTouchCancelled);
    }
}

}  // namespace sg
