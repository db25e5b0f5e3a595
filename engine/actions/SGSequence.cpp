#include "actions/SGSequence.h"

#include "actions/SGActionCopy.h"
#include "actions/SGActionPairs.h"
#include "base/SGMacros.h"

namespace sg {

SGSequence::~SGSequence()
{
    SG_SAFE_RELEASE(m_actions[0]);
    SG_SAFE_RELEASE(m_actions[1]);
}

SGSequence* SGSequence::createWithVariableList(std::initializer_list<SGFiniteTimeAction*> actions)
{
    return sgNestActionPairs<SGSequence>(actions);
}

SGSequence* SGSequence::createWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two)
{
    if (one == nullptr || two == nullptr) {
        return nullptr;
    }
    auto* sequence = new SGSequence();
    sequence->initWithTwoActions(one, two);
    sequence->autorelease();
    return sequence;
}

bool SGSequence::initWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two)
{
    initWithDuration(one->getDuration() + two->getDuration());
    one->retain();
    two->retain();
    SG_SAFE_RELEASE(m_actions[0]);
    SG_SAFE_RELEASE(m_actions[1]);
    m_actions[0] = one;
    m_actions[1] = two;
    return true;
}

SGObject* SGSequence::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGSequence();
    fillCopy(copy);
    return copy;
}

void SGSequence::fillCopy(SGSequence* into) const
{
    SGActionInterval::fillCopy(into);
    into->initWithTwoActions(sgCopyAutoreleased(m_actions[0]), sgCopyAutoreleased(m_actions[1]));
}

void SGSequence::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    m_split = m_actions[0]->getDuration() / m_duration;
    m_last = -1;
}

void SGSequence::stop()
{
    if (m_last != -1) {
        m_actions[m_last]->stop();
    }
    SGActionInterval::stop();
}

void SGSequence::update(float t)
{
    int found = 0;
    float newT = 0.0f;
    if (t < m_split) {
        found = 0;
        newT = m_split != 0.0f ? t / m_split : 1.0f;
    } else {
        found = 1;
        newT = m_split == 1.0f ? 1.0f : (t - m_split) / (1.0f - m_split);
    }

    if (found == 1) {
        if (m_last == -1) {
            // The whole first action passed within one frame: it still runs
            // once, to its end, before the second begins.
            m_actions[0]->startWithTarget(m_target);
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        } else if (m_last == 0) {
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        }
    } else if (m_last == 1) {
        // Time went back into the first action.
        m_actions[1]->update(0.0f);
        m_actions[1]->stop();
    }

    // An instant action reports done: applied once, it is not applied again.
    if (found == m_last && m_actions[found]->isDone()) {
        return;
    }
    if (found != m_last) {
        m_actions[found]->startWithTarget(m_target);
    }
    m_actions[found]->update(newT);
    m_last = found;
}

SGFiniteTimeAction* SGSequence::reverse()
{
    return createWithTwoActions(m_actions[1]->reverse(), m_actions[0]->reverse());
}

}  // namespace sg
