#include "actions/SGSpawn.h"

#include <algorithm>

#include "actions/SGActionCopy.h"
#include "actions/SGActionPairs.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGMacros.h"

namespace sg {

SGSpawn::~SGSpawn()
{
    SG_SAFE_RELEASE(m_one);
    SG_SAFE_RELEASE(m_two);
}

SGSpawn* SGSpawn::createWithVariableList(std::initializer_list<SGFiniteTimeAction*> actions)
{
    return sgNestActionPairs<SGSpawn>(actions);
}

SGSpawn* SGSpawn::createWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two)
{
    if (one == nullptr || two == nullptr) {
        return nullptr;
    }
    auto* spawn = new SGSpawn();
    spawn->initWithTwoActions(one, two);
    spawn->autorelease();
    return spawn;
}

bool SGSpawn::initWithTwoActions(SGFiniteTimeAction* one, SGFiniteTimeAction* two)
{
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    initWithDuration(std::max(d1, d2));
    if (d1 > d2) {
        two = SGSequence::createWithTwoActions(two, SGDelayTime::create(d1 - d2));
    } else if (d2 > d1) {
        one = SGSequence::createWithTwoActions(one, SGDelayTime::create(d2 - d1));
    }
    one->retain();
    two->retain();
    SG_SAFE_RELEASE(m_one);
    SG_SAFE_RELEASE(m_two);
    m_one = one;
    m_two = two;
    return true;
}

SGObject* SGSpawn::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGSpawn();
    fillCopy(copy);
    return copy;
}

void SGSpawn::fillCopy(SGSpawn* into) const
{
    SGActionInterval::fillCopy(into);
    into->initWithTwoActions(sgCopyAutoreleased(m_one), sgCopyAutoreleased(m_two));
}

void SGSpawn::startWithTarget(SGNode* target)
{
    SGActionInterval::startWithTarget(target);
    m_one->startWithTarget(target);
    m_two->startWithTarget(target);
}

void SGSpawn::stop()
{
    m_one->stop();
    m_two->stop();
    SGActionInterval::stop();
}

void SGSpawn::update(float t)
{
    if (m_one != nullptr) {
        m_one->update(t);
    }
    if (m_two != nullptr) {
        m_two->update(t);
    }
}

SGFiniteTimeAction* SGSpawn::reverse()
{
    return createWithTwoActions(m_one->reverse(), m_two->reverse());
}

}  // namespace sg
