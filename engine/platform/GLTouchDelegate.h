#pragma once

namespace sg {

class SGSet;
class SGEvent;

// Receiver of the touch sets built by the view (the director's touch
// dispatcher). The event pointer is always null.
class GLTouchDelegate {
public:
    virtual void touchesBegan(SGSet* touches, SGEvent* event) = 0;
    virtual void touchesMoved(SGSet* touches, SGEvent* event) = 0;
    virtual void touchesEnded(SGSet* touches, SGEvent* event) = 0;
    virtual void touchesCancelled(SGSet* touches, SGEvent* event) = 0;
    virtual ~GLTouchDelegate() = default;
};

}  // namespace sg
