#pragma once

#include "actions/SGScaleTo.h"

namespace sg {

// Multiplies a node's scale by the given factors over the duration.
class SGScaleBy : public SGScaleTo {
public:
    SGScaleBy() = default;
    ~SGScaleBy() override = default;

    static SGScaleBy* create(float duration, float scale);
    static SGScaleBy* create(float duration, float scaleX, float scaleY);

    SGObject* copyWithZone(SGZone* pZone) override;
    void startWithTarget(SGNode* target) override;
    // Scales by the reciprocal factors.
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGScaleBy* into) const;
};

}  // namespace sg
