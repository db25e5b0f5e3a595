#include "actions/SGRepeat.h"

#include <algorithm>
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

void SGRepeat::finishRun()
{
    m_innerAction->update(1.0f);
    m_innerAction->stop();
    ++m_total;
    if (m_total < m_times) {
        m_innerAction->startWithTarget(m_target);
    }
}

void SGRepeat::update(float t)
{
    if (m_total >= m_times) {
        return;
    }
    if (m_actionInstant) {
        // Instant runs take no time: every slice starts, and so ends, at 0.
        while (m_total < m_times) {
            finishRun();
        }
        return;
    }
    // Position in runs: the whole part counts the runs time t has completed,
    // the fraction is how far the current run is.
    const double runs = static_cast<double>(t) * m_times;
    const uint32_t completed =
        t >= 1.0f ? m_times : std::min(static_cast<uint32_t>(std::floor(runs)), m_times);
    while (m_total < completed) {
        finishRun();
    }
    if (m_total < m_times) {
        m_innerAction->update(static_cast<float>(runs - m_total));
    }
}

SGFiniteTimeAction* SGRepeat::reverse()
{
    return create(m_innerAction->reverse(), m_times);
}

}  // namespace sg
