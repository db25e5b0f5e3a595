#pragma once

#include "base/SGGeometry.h"
#include "extensions/SGInvocation.h"
#include "nodes/SGLayerRGBA.h"

namespace sg {
class SGArray;
class SGDictionary;
}  // namespace sg

namespace sg::extension {

// The state a control shows.
using SGControlState = int;
constexpr SGControlState kSGControlStateNormal = 1;
constexpr SGControlState kSGControlStateDisabled = 4;

// Event bits 1 << 0 .. 1 << (kSGControlEventTotalNumber - 1) are dispatched.
constexpr int kSGControlEventTotalNumber = 9;
// Sent whenever a control's value is set, changed or not.
constexpr SGControlEvent kSGControlEventValueChanged = 1u << 8;

// Touch priority of a control until its owner sets one.
constexpr int kSGControlDefaultTouchPriority = 1;

// The base of interactive controls: a layer with enabled, selected and
// highlighted flags and a table of (target, action) pairs per control event.
// Sending events calls the pairs registered for each event bit, lowest bit
// first, in the order they were registered. Targets are not retained.
class SGControl : public SGLayerRGBA {
public:
    SGControl() = default;
    ~SGControl() override;
    SGControl(const SGControl&) = delete;
    SGControl& operator=(const SGControl&) = delete;

    bool init() override;
    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;

    // The colour part: the flag is passed on to every coloured child.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual SGControlState getState();
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled();
    virtual void setSelected(bool selected);
    virtual bool isSelected();
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted();
    // Subclasses redraw themselves here after a state change.
    virtual void needsLayout();
    virtual void sendActionsForControlEvents(SGControlEvent controlEvents);
    // Registers the pair once for every event bit set in controlEvents.
    virtual void addTargetWithActionForControlEvents(SGObject* target, SEL_CCControlHandler action,
                                                     SGControlEvent controlEvents);
    // A null target or action matches any; both null empties the lists.
    virtual void removeTargetWithActionForControlEvents(SGObject* target, SEL_CCControlHandler action,
                                                        SGControlEvent controlEvents);
    // The touch in this control's own space.
    virtual SGPoint getTouchLocation(SGTouch* touch);
    // Whether the touch lies on the control's box in its parent, edges included.
    virtual bool isTouchInside(SGTouch* touch);

    // The pairs registered for one event bit (made empty on first use).
    SGArray* dispatchListForControlEvent(SGControlEvent controlEvent);

protected:
    bool m_opacityModifyRGB = false;
    SGControlState m_state = kSGControlStateNormal;
    bool m_enabled = false;
    bool m_selected = false;
    bool m_highlighted = false;
    SGDictionary* m_dispatchTable = nullptr;  // owned: event bit -> SGArray of SGInvocation
};

}  // namespace sg::extension
