/*
 * Supplies a component's defaults: create deletes the object and returns null if init fails, while
 * entering and updating do nothing.
 */
#include "nodes/SGComponent.h"

namespace sg {

SGComponent* SGComponent::create()
{
    SGComponent* component = new SGComponent();
    if (component->init()) {
        component->autorelease();
        return component;
    }
    delete component;
    return nullptr;
}

bool SGComponent::init()
{
    return true;
}

void SGComponent::onEnter()
{
}

void SGComponent::update(float dt)
{
}

}  // namespace sg
