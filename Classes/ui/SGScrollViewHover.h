#pragma once

#include "extensions/SGScrollView.h"

// A scroll view that lets the pointer's rest touches through, so that hover
// boxes inside and behind a scrolled page keep working; every other touch
// scrolls it as usual.
class SGScrollViewHover : public sg::extension::SGScrollView {
public:
    ~SGScrollViewHover() override = default;

    // Autoreleased; null when the view cannot be set up.
    static SGScrollViewHover* create(sg::SGSize viewSize, sg::SGNode* container);

    bool sgTouchBegan(sg::SGTouch* touch, sg::SGEvent* event) override;
    void sgTouchMoved(sg::SGTouch* touch, sg::SGEvent* event) override;
    void sgTouchEnded(sg::SGTouch* touch, sg::SGEvent* event) override;
    void sgTouchCancelled(sg::SGTouch* touch, sg::SGEvent* event) override;
};
