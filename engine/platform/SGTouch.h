#pragma once

#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace sg {

// What produced a touch. The mouse is one touch (id 0) whose kind follows the
// button; receivers read the kind back through isRightButton / isHover.
enum TouchKind : int {
    kSGTouchKindLeft = 0,   // left button or finger
    kSGTouchKindRight = 1,  // right button
    kSGTouchKindHover = 2,  // pointer resting over the window
};

// Never defined: touch callbacks carry an event pointer that is always null.
class SGEvent;

// One finger or mouse touch, in design points with y growing downwards.
class SGTouch : public SGObject {
public:
    SGTouch() = default;

    // Moves the touch to (x, y); the first position stored is also its start.
    void setTouchInfo(int id, float x, float y, int kind);

    // Current and previous position in design points, y down.
    SGPoint getLocationInView() const { return m_point; }
    SGPoint getPreviousLocationInView() const { return m_prevPoint; }
    SGPoint getStartLocationInView() const { return m_startPoint; }
    // Current position in GL coordinates (y up), through the director.
    SGPoint getLocation() const;

    bool isRightButton() const { return m_rightButton; }
    bool isHover() const { return m_hover; }

    // Slot index 0..4 of the view's touch table (not the platform id).
    int getID() const { return m_id; }

private:
    int m_id = 0;
    bool m_startPointCaptured = false;
    bool m_rightButton = false;
    bool m_hover = false;
    SGPoint m_startPoint;
    SGPoint m_point;
    SGPoint m_prevPoint;
};

}  // namespace sg
