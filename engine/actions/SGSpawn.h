#pragma once

#include <initializer_list>

#include "actions/SGActionInterval.h"

namespace sg {

// Runs two actions at the same time for the longer one's duration; the
// shorter is padded with a delay at its end. Longer lists nest pairs.
class SGSpawn : public SGActionInterval {
public:
    SGSpawn() = default;
    ~SGSpawn() override;

    // The actions up to the first null, as for sequences.
    template <typename... Rest>
    static SGSpawn* create(SGFiniteTimeAction* first, Rest... rest)
    {
        return createWithVariableList({first, rest...});
    }
    static SGSpawn* createWithVariableList(std::initializer_list<SGFiniteTimeAction*> actions);
    // Null when either action is null.
    static SGSpawn* createWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two);
    bool initWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void startWithTarget(SGNode* target) override;
    void stop() override;
    // Null when either action has no reverse.
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGSpawn* into) const;

    SGFiniteTimeAction* m_one = nullptr;  // retained
    SGFiniteTimeAction* m_two = nullptr;  // retained
};

}  // namespace sg
