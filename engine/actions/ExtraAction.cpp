/*
 * The caller owns what copyWithZone returns, while create and reverse return autoreleased
 * instances; update and step leave the node untouched.
 */
#include "actions/ExtraAction.h"

namespace sg {

ExtraAction* ExtraAction::create()
{
    auto* action = new ExtraAction();
    action->autorelease();
    return action;
}

SGObject* ExtraAction::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new ExtraAction();
    SGFiniteTimeAction::fillCopy(copy);
    return copy;
}

void ExtraAction::update(float /*t*/)
{
}

void ExtraAction::step(float /*dt*/)
{
}

SGFiniteTimeAction* ExtraAction::reverse()
{
    return ExtraAction::create();
}

}  // namespace sg
