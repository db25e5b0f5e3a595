#include "actions/SGHide.h"

#include "actions/SGShow.h"
#include "nodes/SGNode.h"

namespace sg {

SGHide* SGHide::create()
{
    auto* action = new SGHide();
    action->autorelease();
    return action;
}

SGObject* SGHide::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGHide();
    fillCopy(copy);
    return copy;
}

void SGHide::fillCopy(SGHide* into) const
{
    SGActionInstant::fillCopy(into);
}

void SGHide::update(float /*t*/)
{
    if (m_target != nullptr) {
        m_target->setVisible(false);
    }
}

SGFiniteTimeAction* SGHide::reverse()
{
    return SGShow::create();
}

}  // namespace sg
