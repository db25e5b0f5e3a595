#include "actions/SGRepeat.h"

#include <cmath>

#include "actions/SGActionCopy.h"
#include "actions/SGActionInstant.h"
#include "base/SGMacros.h"

namespace sg {

SGRepeat::~SGRepeat()
{
    SG_SAFE_RELEASE(m_innerAction);
}

SGRepeat* SGRepeat::create(SGFiniteTimeAction* action, uint32_t times)
{
    auto* repeat = new SGRepeat();
    if (!repeat->initWithAction(action, times)) {
        delete repeat;
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool SGRepeat::initWithAction(SGFiniteTimeAction* action, uint32_t times)
{
    if (action == nullptr) {
        return false;
    }
    initWithDuration(action->getDuration() * static_cast<float>(times));
    m_times = times;
    m_total = 0;
    m_actionInstant = dynamic_cast<SGActionInstant*>(action) != nullptr;
    action->retain();
    SG_SAFE_RELEASE(m_innerAction);
    m_innerAction = action;
    return true;
}

SGObject* SGRepeat::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGRepeat();
    fillCopy(copy);
    return copy;
}

void SGRepeat::fillCopy(SGRepeat* into) const
{
    SGActionInterval::fillCopy(into);
    into->initWithAction(sgCopyAutoreleased(m_innerAction), m_times);
}

void SGRepeat::startWithTarget(SGNode* target)
{
    m_total = 0;
    SGActionInterval::startWithTarget(target);
    m_share = m_innerAction->getDuration() / m_duration;
    m_nextDeadline = deadlineAfter(1);
    if (m_times > 0) {
        m_innerAction->startWithTarget(target);
    }
}

void SGRepeat::stop()
{
    // After the last run the inner action is already stopped.
    if (m_total < m_times) {
        m_innerAction->stop();
    }
    SGActionInterval::stop();
}

bool SGRepeat::isDone() const
{
    return m_total == m_times;
}

float SGRepeat::deadlineAfter(uint32_t runs) const
{
    // The last run of a timed action ends at 1 exactly: a sum of shares that
    // rounds below 1 would otherwise end that run in the loop and run it again.
    if (runs >= m_times && !m_actionInstant) {
        return 1.0f;
    }
    return static_cast<float>(static_cast<double>(m_share) * runs);
}

void SGRepeat::update(float t)
{
    if (m_total >= m_times) {
        return;
    }
    if (t < m_nextDeadline) {
        m_innerAction->update(std::fmod(t * static_cast<float>(m_times), 1.0f));
        return;
    }
    while (t > m_nextDeadline && m_total < m_times) {
        m_innerAction->update(1.0f);
        ++m_total;
        m_innerAction->stop();
        m_innerAction->startWithTarget(m_target);
        m_nextDeadline = deadlineAfter(m_total + 1);
    }
    if (t >= 1.0f && m_total < m_times) {
        ++m_total;
    }
    if (m_actionInstant) {
        return;
    }
    if (m_total == m_times) {
        m_innerAction->update(1.0f);
        m_innerAction->stop();
    } else {
        // How far past the start of this run, as a share of the whole repeat.
        m_innerAction->update(t - deadlineAfter(m_total));
    }
}

SGFiniteTimeAction* SGRepeat::reverse()
{
    return create(m_innerAction->reverse(), m_times);
}

}  // namespace sg
