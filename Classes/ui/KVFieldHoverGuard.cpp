/*
 * Remembers the last press and, while a field takes typing, claims a hover near that press or over
 * the open field; presses are recorded but never claimed.
 */
#include "ui/KVFieldHoverGuard.h"

#include <cmath>

#include "platform/SGTouch.h"
#include "ui/KVELayer.h"

KVFieldHoverGuard* KVFieldHoverGuard::create(KVELayer* layer)
{
    auto* guard = new KVFieldHoverGuard(layer);
    guard->autorelease();
    return guard;
}

bool KVFieldHoverGuard::sgTouchBegan(sg::SGTouch* touch, sg::SGEvent* /*event*/)
{
    const sg::SGPoint at = touch->getLocation();
    if (!touch->isHover()) {
        // A press goes on to the screen; where it was is kept.
        m_pressed = true;
        m_lastPress = at;
        return false;
    }
    if (!m_layer->fieldTakesTyping()) {
        return false;
    }
    // The distance is taken per axis: after a press at (100, 100), a hover at (103, 97) is still,
    // one at (104, 100) is not.
    const bool still = m_pressed && std::abs(at.x - m_lastPress.x) <= kStillDistance &&
                       std::abs(at.y - m_lastPress.y) <= kStillDistance;
    return still || m_layer->openFieldContains(at);
}
