#pragma once

#include "actions/SGAction.h"
#include "base/SGGeometry.h"

namespace sg {

// Keeps a followed node at the screen centre by moving the node that runs
// the action, optionally never showing anything outside a world rectangle.
// Not finite: it runs until the followed node leaves the running scene, and
// cannot be part of a sequence, spawn or repeat.
class SGFollow : public SGAction {
public:
    SGFollow() = default;
    ~SGFollow() override;

    // The zero rectangle means no boundary. Null when the followed node is null.
    static SGFollow* create(SGNode* followedNode, const SGRect& rect = SGRectZero);
    bool initWithTarget(SGNode* followedNode, const SGRect& rect = SGRectZero);

    // A copy follows the same node within the same boundary.
    SGObject* copyWithZone(SGZone* pZone) override;
    bool isDone() const override;
    void step(float dt) override;

    SGNode* getFollowedNode() const { return m_followedNode; }
    bool isBoundarySet() const { return m_boundarySet; }
    bool isBoundaryFullyCovered() const { return m_boundaryFullyCovered; }

protected:
    void fillCopy(SGFollow* into) const;

    SGNode* m_followedNode = nullptr;  // retained
    bool m_boundarySet = false;
    // The world is no larger than the screen either way: nothing to scroll.
    bool m_boundaryFullyCovered = false;
    SGPoint m_halfScreenSize;
    SGPoint m_fullScreenSize;
    float m_leftBoundary = 0.0f;
    float m_rightBoundary = 0.0f;
    float m_topBoundary = 0.0f;
    float m_bottomBoundary = 0.0f;
};

}  // namespace sg
