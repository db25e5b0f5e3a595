#pragma once

#include "actions/SGMoveBy.h"

namespace sg {

// Moves a node to a position: a move by the distance found when it starts.
// Its reverse (inherited) moves back by the delta of its last start.
class SGMoveTo : public SGMoveBy {
public:
    SGMoveTo() = default;
    ~SGMoveTo() override = default;

    static SGMoveTo* create(float duration, const SGPoint& position);
    bool initWithDuration(float duration, const SGPoint& position);

    SGObject* copyWithZone(SGZone* pZone) override;
    void startWithTarget(SGNode* target) override;

    const SGPoint& getEndPosition() const { return m_endPosition; }

protected:
    void fillCopy(SGMoveTo* into) const;

    SGPoint m_endPosition;
};

}  // namespace sg
