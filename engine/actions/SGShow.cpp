#include "actions/SGShow.h"

#include "actions/SGHide.h"
#include "nodes/SGNode.h"

namespace sg {

SGShow* SGShow::create()
{
    auto* action = new SGShow();
    action->autorelease();
    return action;
}

SGObject* SGShow::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGShow();
    fillCopy(copy);
    return copy;
}

void SGShow::fillCopy(SGShow* into) const
{
    SGActionInstant::fillCopy(into);
}

void SGShow::update(float /*t*/)
{
    if (m_target != nullptr) {
        m_target->setVisible(true);
    }
}

SGFiniteTimeAction* SGShow::reverse()
{
    return SGHide::create();
}

}  // namespace sg
