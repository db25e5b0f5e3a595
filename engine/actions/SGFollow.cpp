#include "actions/SGFollow.h"

#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "nodes/SGNode.h"

namespace sg {

SGFollow::~SGFollow()
{
    SG_SAFE_RELEASE(m_followedNode);
}

SGFollow* SGFollow::create(SGNode* followedNode, const SGRect& rect)
{
    auto* follow = new SGFollow();
    if (!follow->initWithTarget(followedNode, rect)) {
        delete follow;
        return nullptr;
    }
    follow->autorelease();
    return follow;
}

bool SGFollow::initWithTarget(SGNode* followedNode, const SGRect& rect)
{
    if (followedNode == nullptr) {
        return false;
    }
    followedNode->retain();
    SG_SAFE_RELEASE(m_followedNode);
    m_followedNode = followedNode;

    m_boundarySet = !rect.equals(SGRectZero);
    m_boundaryFullyCovered = false;

    const SGSize winSize = SGDirector::sharedDirector()->getWinSize();
    m_fullScreenSize = SGPoint(winSize.width, winSize.height);
    m_halfScreenSize = m_fullScreenSize * 0.5f;

    if (m_boundarySet) {
        // Limits of the target's position that keep the world filling the screen.
        m_leftBoundary = -((rect.origin.x + rect.size.width) - m_fullScreenSize.x);
        m_rightBoundary = -rect.origin.x;
        m_topBoundary = -rect.origin.y;
        m_bottomBoundary = -((rect.origin.y + rect.size.height) - m_fullScreenSize.y);

        // A world narrower (lower) than the screen is centred on that axis.
        if (m_rightBoundary < m_leftBoundary) {
            m_rightBoundary = m_leftBoundary = (m_leftBoundary + m_rightBoundary) * 0.5f;
        }
        if (m_topBoundary < m_bottomBoundary) {
            m_topBoundary = m_bottomBoundary = (m_topBoundary + m_bottomBoundary) * 0.5f;
        }
        if (m_topBoundary == m_bottomBoundary && m_leftBoundary == m_rightBoundary) {
            m_boundaryFullyCovered = true;
        }
    }
    return true;
}

SGObject* SGFollow::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGFollow();
    fillCopy(copy);
    return copy;
}

void SGFollow::fillCopy(SGFollow* into) const
{
    SGAction::fillCopy(into);
    SG_SAFE_RETAIN(m_followedNode);
    SG_SAFE_RELEASE(into->m_followedNode);
    into->m_followedNode = m_followedNode;
    into->m_boundarySet = m_boundarySet;
    into->m_boundaryFullyCovered = m_boundaryFullyCovered;
    into->m_halfScreenSize = m_halfScreenSize;
    into->m_fullScreenSize = m_fullScreenSize;
    into->m_leftBoundary = m_leftBoundary;
    into->m_rightBoundary = m_rightBoundary;
    into->m_topBoundary = m_topBoundary;
    into->m_bottomBoundary = m_bottomBoundary;
}

bool SGFollow::isDone() const
{
    return m_followedNode == nullptr || !m_followedNode->isRunning();
}

void SGFollow::step(float /*dt*/)
{
    if (m_target == nullptr || m_followedNode == nullptr) {
        return;
    }
    const float scale = m_target->getScale();
    if (!m_boundarySet) {
        m_target->setPosition(m_halfScreenSize * scale - m_followedNode->getPosition() * scale);
        return;
    }
    if (m_boundaryFullyCovered) {
        return;
    }
    const SGPoint p = m_halfScreenSize - m_followedNode->getPosition();
    m_target->setPosition(SGPoint(clampf(p.x * scale, m_leftBoundary * scale, m_rightBoundary * scale),
                                  clampf(p.y * scale, m_bottomBoundary * scale, m_topBoundary * scale)));
}

}  // namespace sg
