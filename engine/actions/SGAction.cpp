/*
 * Holds the defaults that subclasses override: a plain action has no effect and is done at once,
 * and its copy gets the tag but neither target.
 */
#include "actions/SGAction.h"

namespace sg {

SGObject* SGAction::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGAction();
    fillCopy(copy);
    return copy;
}

void SGAction::fillCopy(SGAction* into) const
{
    into->m_tag = m_tag;
}

void SGAction::update(float /*t*/)
{
}

bool SGAction::isDone() const
{
    return true;
}

void SGAction::startWithTarget(SGNode* target)
{
    m_startTarget = target;
    m_target = target;
}

void SGAction::stop()
{
    m_target = nullptr;
}

void SGAction::step(float /*dt*/)
{
}

}  // namespace sg
