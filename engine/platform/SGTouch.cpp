/*
 * Keeps a touch's current, previous and first position as updates arrive, and converts the current
 * one to GL coordinates on request.
 */
#include "platform/SGTouch.h"

#include "director/SGDirector.h"

namespace sg {

void SGTouch::setTouchInfo(int id, float x, float y, int kind)
{
    m_id = id;
    // Must run before m_point is overwritten.
    m_prevPoint = m_point;
    m_point = SGPoint(x, y);
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
    m_rightButton = (kind == kSGTouchKindRight);
    m_hover = (kind == kSGTouchKindHover);
}

SGPoint SGTouch::getLocation() const
{
    return SGDirector::sharedDirector()->convertToGL(m_point);
}

}  // namespace sg
