#pragma once

#include "actions/SGSkewTo.h"

namespace sg {

// Skews a node by the given angles in degrees over the duration.
class SGSkewBy : public SGSkewTo {
public:
    SGSkewBy() = default;
    ~SGSkewBy() override = default;

    // Null only when initialisation fails, which it does not.
    static SGSkewBy* create(float duration, float deltaSkewX, float deltaSkewY);

    // A copy is a skew-by with the same deltas.
    SGObject* copyWithZone(SGZone* pZone) override;
    void startWithTarget(SGNode* target) override;
    SGFiniteTimeAction* reverse() override;

    // Sets the deltas (and, until the first start, the end skews to them).
    bool initWithDuration(float duration, float deltaSkewX, float deltaSkewY) override;

protected:
    void fillCopy(SGSkewBy* into) const;
};

}  // namespace sg
