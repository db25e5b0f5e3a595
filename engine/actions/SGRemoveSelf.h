#pragma once

#include "actions/SGActionInstant.h"

namespace sg {

// Removes its node from the node's parent. With cleanup the node's actions,
// this one and the sequence running it included, are removed during the
// step; the action manager keeps them alive until the step has returned.
class SGRemoveSelf : public SGActionInstant {
public:
    SGRemoveSelf() = default;
    ~SGRemoveSelf() override = default;

    static SGRemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    // A new remove-self action with the same cleanup flag.
    SGFiniteTimeAction* reverse() override;

    bool isNeedCleanUp() const { return m_isNeedCleanUp; }

protected:
    void fillCopy(SGRemoveSelf* into) const;

    bool m_isNeedCleanUp = true;
};

}  // namespace sg
