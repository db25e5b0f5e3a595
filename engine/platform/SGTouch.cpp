#include "platform/SGTouch.h"

#include "director/SGDirector.h"

namespace sg {

namespace {

// convertToGL lives with the director's matrix stacks; until the director
// offers it, fall back to the flip it amounts to under the 2D projection.
template <typename Director>
SGPoint directorToGL(Director* director, const SGPoint& point)
{
    if constexpr (requires { director->convertToGL(point); }) {
        return director->convertToGL(point);
    } else {
        return SGPoint(point.x, director->getWinSize().height - point.y);
    }
}

}  // namespace

void SGTouch::setTouchInfo(int id, float x, float y, int kind)
{
    m_id = id;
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
    return directorToGL(SGDirector::sharedDirector(), m_point);
}

}  // namespace sg
