#pragma once

namespace sg {

class SGTouch;
class SGSet;
class SGEvent;

// Receiver of touches. Targeted handlers get one touch at a time (and claim
// it by answering true at began); standard handlers get whole sets. Every
// implementation is also an SGObject: the dispatcher retains it through that.
class SGTouchDelegate {
public:
    virtual ~SGTouchDelegate() = default;

    virtual bool sgTouchBegan(SGTouch* touch, SGEvent* event) { return false; }
    virtual void sgTouchMoved(SGTouch* touch, SGEvent* event) {}
    virtual void sgTouchEnded(SGTouch* touch, SGEvent* event) {}
    virtual void sgTouchCancelled(SGTouch* touch, SGEvent* event) {}
    // Asked of a targeted delegate registered as swallowing, at each phase
    // of a touch it claimed: false lets that touch go on to the handlers
    // after it as well (one that only watches some kinds of touch).
    virtual bool swallowsClaimedTouch(SGTouch* touch) { return true; }

    virtual void sgTouchesBegan(SGSet* touches, SGEvent* event) {}
    virtual void sgTouchesMoved(SGSet* touches, SGEvent* event) {}
    virtual void sgTouchesEnded(SGSet* touches, SGEvent* event) {}
    virtual void sgTouchesCancelled(SGSet* touches, SGEvent* event) {}
};

}  // namespace sg
