#pragma once

#include <vector>

#include "actions/SGActionInterval.h"

namespace sgtest {

// An interval action that writes down every fraction it is given.
class RecordingAction : public sg::SGActionInterval {
public:
    static RecordingAction* create(float duration, std::vector<float>* fractions)
    {
        auto* action = new RecordingAction();
        action->initWithDuration(duration);
        action->m_fractions = fractions;
        action->autorelease();
        return action;
    }
    void update(float t) override { m_fractions->push_back(t); }

private:
    std::vector<float>* m_fractions = nullptr;
};

}  // namespace sgtest
