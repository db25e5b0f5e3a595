#pragma once

#include "base/SGGeometry.h"
#include "base/SGObject.h"
#include "input/SGTouchDelegate.h"

class KVELayer;

// Keeps hover boxes off a name while it is typed: with a field of its screen
// open and taking what is typed, a pointer resting on the field (its frame,
// the name, the field's own button), or still where the player last pressed
// (the control that opened the field, as a rule), opens no box there, for the
// box would stand over the name. Resting anywhere else opens boxes as ever,
// and so does the field once it is shut.
// It is asked about every touch ahead of the menus and the hover layers, and
// claims only those hover touches.
class KVFieldHoverGuard : public sg::SGObject, public sg::SGTouchDelegate {
public:
    // Ahead of every menu, hover layer and catcher of the screens.
    static constexpr int kTouchPriority = -2049;
    // How far, in points, a resting pointer may stand from the last press
    // and still be taken for one that has not moved since.
    static constexpr float kStillDistance = 3.0f;

    // Autoreleased. The layer is not retained: it unregisters the guard as
    // it leaves the stage, which is the guard's only way to reach it.
    static KVFieldHoverGuard* create(KVELayer* layer);

    bool sgTouchBegan(sg::SGTouch* touch, sg::SGEvent* event) override;

private:
    explicit KVFieldHoverGuard(KVELayer* layer) : m_layer(layer) {}

    KVELayer* m_layer;
    bool m_pressed = false;
    sg::SGPoint m_lastPress;
};
