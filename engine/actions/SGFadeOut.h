#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Fades a coloured node out to fully transparent, starting from opaque
// whatever its opacity was. Nodes without colour are left alone.
class SGFadeOut : public SGActionInterval {
public:
    SGFadeOut() = default;
    ~SGFadeOut() override = default;

    static SGFadeOut* create(float duration);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGFadeOut* into) const;
};

}  // namespace sg
