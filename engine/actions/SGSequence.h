#pragma once

#include <initializer_list>

#include "actions/SGActionInterval.h"

namespace sg {

// Runs two actions one after the other; longer lists nest pairs from the
// left. Inner actions are driven by fractions, started when the time first
// reaches them and stopped when it leaves them.
class SGSequence : public SGActionInterval {
public:
    SGSequence() = default;
    ~SGSequence() override;

    // The actions up to the first null: create(a, b, c, nullptr) or
    // create(a, b, c). Null when the first is null; a single action is
    // paired with an empty one.
    template <typename... Rest>
    static SGSequence* create(SGFiniteTimeAction* first, Rest... rest)
    {
        return createWithVariableList({first, rest...});
    }
    static SGSequence* createWithVariableList(std::initializer_list<SGFiniteTimeAction*> actions);
    // Null when either action is null.
    static SGSequence* createWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two);
    bool initWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two);

    SGObject* copyWithZone(SGZone* pZone) override;
    void update(float t) override;
    void startWithTarget(SGNode* target) override;
    void stop() override;
    // The reversed second action, then the reversed first; null when either
    // has no reverse.
    SGFiniteTimeAction* reverse() override;

protected:
    void fillCopy(SGSequence* into) const;

    SGFiniteTimeAction* m_actions[2] = {nullptr, nullptr};  // retained
    float m_split = 0.0f;  // the first action's share of the duration
    int m_last = -1;       // the action updated last: -1 none, 0 or 1
};

}  // namespace sg
