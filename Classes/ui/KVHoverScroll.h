#pragma once

#include "ui/KVHover.h"

namespace sg {
class SGLayer;
}
class KVScrollController;

// An invisible hover box registered with a scrolling view as its trigger.
// When the hover layer shows or hides it, it sets a mode of its target to 1:
// a layer's touch mode (one by one), or a scroll controller's mode (the keys
// then scroll the controller's detail view). It draws nothing and never
// changes its own visibility. Hover tag 1, so that a list that rebuilds its
// table removes the old one by tag first. It keeps its target alive, so that
// a box left registered after its table went still reaches a live object.
class KVHoverScroll : public KVHover {
public:
    static KVHoverScroll* create(sg::SGLayer* target);
    static KVHoverScroll* create(KVScrollController* target);

    ~KVHoverScroll() override;

    void setVisible(bool visible) override;

    virtual bool initWithTarget(int touchMode, sg::SGLayer* layer, KVScrollController* controller);

private:
    sg::SGLayer* targetLayer = nullptr;
    KVScrollController* targetController = nullptr;
    int touchMode = 0;
};
