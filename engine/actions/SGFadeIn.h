#pragma once

#include "actions/SGActionInterval.h"

namespace sg {

// Fades a coloured node in from fully transparent, whatever its opacity was.
// Nodes without colour are left alone.
class SGFadeIn : public SGActionInterval {
public:
    SGFadeIn() = default;
    ~SGFadeIn() override = default;

    static SGFadeIn* create(float duration);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGFadeIn* into) const;
};

}  // namespace sg
