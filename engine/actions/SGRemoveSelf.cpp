#include "actions/SGRemoveSelf.h"

#include "nodes/SGNode.h"

namespace sg {

SGRemoveSelf* SGRemoveSelf::create(bool isNeedCleanUp)
{
    auto* action = new SGRemoveSelf();
    action->init(isNeedCleanUp);
    action->autorelease();
    return action;
}

bool SGRemoveSelf::init(bool isNeedCleanUp)
{
    m_isNeedCleanUp = isNeedCleanUp;
    return true;
}

SGObject* SGRemoveSelf::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGRemoveSelf();
    fillCopy(copy);
    return copy;
}

void SGRemoveSelf::fillCopy(SGRemoveSelf* into) const
{
    SGActionInstant::fillCopy(into);
    into->m_isNeedCleanUp = m_isNeedCleanUp;
}

void SGRemoveSelf::update(float /*t*/)
{
    if (m_target != nullptr) {
        m_target->removeFromParentAndCleanup(m_isNeedCleanUp);
    }
}

SGFiniteTimeAction* SGRemoveSelf::reverse()
{
    return SGRemoveSelf::create(m_isNeedCleanUp);
}

}  // namespace sg
