#pragma once

#include <functional>
#include <utility>

#include "base/SGArray.h"
#include "base/SGObject.h"
#include "platform/GLTouchDelegate.h"

namespace sg {

class SGSet;
class SGEvent;
class SGTouchDelegate;
class SGTouchHandler;
class SGTouch;

// The four phases a touch set is dispatched for.
enum SGTouchEventKind : int {
    kSGTouchBegan = 0,
    kSGTouchMoved = 1,
    kSGTouchEnded = 2,
    kSGTouchCancelled = 3,
    kSGTouchMax = 4,
};

// Distributes the view's touch sets: touch by touch to the targeted handlers
// (claiming, swallowing), then as a set to the standard handlers, each list
// in ascending priority. Changes asked for during a dispatch wait until it ends.
class SGTouchDispatcher : public SGObject, public GLTouchDelegate {
public:
    SGTouchDispatcher() = default;
    ~SGTouchDispatcher() override;

    bool init();
    static SGTouchDispatcher* create();

    bool isDispatchEvents() const { return m_dispatchEvents; }
    // While off, touch sets from the view are dropped entirely.
    void setDispatchEvents(bool dispatchEvents) { m_dispatchEvents = dispatchEvents; }
    // A scene change through a transition holds every touch from the moment
    // the director is handed it until it has ended: touch sets are dropped
    // meanwhile whatever a screen of either scene switches on.
    void setHeldForSceneChange(bool held) { m_heldForSceneChange = held; }
    bool isHeldForSceneChange() const { return m_heldForSceneChange; }

    // Asked of each handler before it is offered a touch that begins (a
    // standard handler: before each set, with no touch): false passes it
    // over, as if it were not registered. What stands on top of a screen
    // keeps what lies beneath it from every touch this way, whatever their
    // priorities. Null offers every touch to every handler.
    using TouchGate = std::function<bool(SGTouchDelegate* delegate, SGTouch* touch)>;
    void setTouchGate(TouchGate gate) { m_gate = std::move(gate); }
    bool hasTouchGate() const { return static_cast<bool>(m_gate); }

    void addStandardDelegate(SGTouchDelegate* delegate, int priority);
    void addTargetedDelegate(SGTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(SGTouchDelegate* delegate);
    void removeAllDelegates();

    // The handler of a registered delegate (targeted list first), or null.
    SGTouchHandler* findHandler(SGTouchDelegate* delegate);

    void touches(SGSet* touches, SGEvent* event, int kind);

    void touchesBegan(SGSet* touches, SGEvent* event) override;
    void touchesMoved(SGSet* touches, SGEvent* event) override;
    void touchesEnded(SGSet* touches, SGEvent* event) override;
    void touchesCancelled(SGSet* touches, SGEvent* event) override;

    SGArray* getTargetedHandlers() const { return m_targetedHandlers; }
    SGArray* getStandardHandlers() const { return m_standardHandlers; }

protected:
    void forceAddHandler(SGTouchHandler* handler, SGArray* list);
    void forceRemoveDelegate(SGTouchDelegate* delegate);
    void forceRemoveAllDelegates();
    SGTouchHandler* findHandler(SGArray* list, SGTouchDelegate* delegate);

private:
    // Into the list now, or when the running dispatch ends.
    void addHandler(SGTouchHandler* handler, SGArray* list);

    SGArray* m_targetedHandlers = nullptr;
    SGArray* m_standardHandlers = nullptr;
    bool m_locked = false;  // a dispatch is running
    bool m_toAdd = false;
    bool m_toRemove = false;
    bool m_toQuit = false;
    SGArray* m_handlersToAdd = nullptr;
    sgCArray* m_handlersToRemove = nullptr;
    bool m_dispatchEvents = false;
    bool m_heldForSceneChange = false;
    TouchGate m_gate;
    // Depth of nested dispatches: pending changes are applied only when the
    // outermost one ends, so no list changes under a running walk.
    int m_dispatchDepth = 0;
};

}  // namespace sg
