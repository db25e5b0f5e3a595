#pragma once

#include "actions/SGActionInterval.h"
#include "base/SGGeometry.h"

namespace sg {

// Moves a node by a delta over the duration. Moves are additive: whatever
// moved the node since the last update (code or other moves) is kept as an
// offset, so several moves on one node add up.
class SGMoveBy : public SGActionInterval {
public:
    SGMoveBy() = default;
    ~SGMoveBy() override = default;

    static SGMoveBy* create(float duration, const SGPoint& deltaPosition);
    bool initWithDuration(float duration, const SGPoint& deltaPosition);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void startWithTarget(SGNode* target) override;
    SGFiniteTimeAction* reverse() override;

    const SGPoint& getPositionDelta() const { return m_positionDelta; }

protected:
    void fillCopy(SGMoveBy* into) const;

    SGPoint m_positionDelta;
    SGPoint m_startPosition;
    SGPoint m_previousPosition;
};

}  // namespace sg
