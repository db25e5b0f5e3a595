/*
 * Stores a node's components in a dictionary keyed by name, created on the first add. Adding sets
 * the component's owner and removing clears it, while visit passes the frame time to each one.
 * Until something is added, lookups find nothing and the walks return at once.
 */
#include "nodes/SGComponentContainer.h"

#include "base/SGDictionary.h"
#include "base/SGMacros.h"
#include "nodes/SGComponent.h"
#include "nodes/SGNode.h"

namespace sg {

SGComponentContainer::SGComponentContainer(SGNode* owner)
    : m_owner(owner)
{
}

SGComponentContainer::~SGComponentContainer()
{
    SG_SAFE_RELEASE(m_components);
}

SGComponent* SGComponentContainer::get(const char* name) const
{
    if (name == nullptr || m_components == nullptr) {
        return nullptr;
    }
    return dynamic_cast<SGComponent*>(m_components->objectForKey(std::string(name)));
}

bool SGComponentContainer::add(SGComponent* component)
{
    if (component == nullptr) {
        return false;
    }
    if (m_components == nullptr) {
        m_components = new SGDictionary();
    }
    // Names are unique within a container: a second component of the same name is refused before
    // its owner is touched. The key is the name at this moment, so a later setName does not move
    // the entry.
    if (get(component->getName().c_str()) != nullptr) {
        return false;
    }
    // The owner is set before onEnter runs, so an override can already use getOwner.
    component->setOwner(m_owner);
    m_components->setObject(component, component->getName());
    component->onEnter();
    return true;
}

bool SGComponentContainer::remove(SGComponent* component)
{
    if (m_components == nullptr) {
        return false;
    }
    SGDICT_FOREACH(m_components, element) {
        // Compares pointers instead of names, so a component renamed after it was added is still
        // found.
        if (element->getObject() == component) {
            component->setOwner(nullptr);
            m_components->removeObjectForElement(element);
            break;
        }
    }
    return true;
}

bool SGComponentContainer::remove(const std::string& name)
{
    if (m_components == nullptr) {
        return false;
    }
    SGComponent* component = get(name.c_str());
    if (component == nullptr) {
        return false;
    }
    // The owner is cleared first because removal may drop the last reference to the component.
    component->setOwner(nullptr);
    m_components->removeObjectForKey(name);
    return true;
}

void SGComponentContainer::removeAll()
{
    if (m_components == nullptr) {
        return;
    }
    SGDICT_FOREACH(m_components, element) {
        static_cast<SGComponent*>(element->getObject())->setOwner(nullptr);
        m_components->removeObjectForElement(element);
    }
    // With no components left, the node no longer needs its frame update for them.
    m_owner->unscheduleUpdate();
}

void SGComponentContainer::visit(float dt)
{
    if (m_components == nullptr) {
        return;
    }
    SGDICT_FOREACH(m_components, element) {
        static_cast<SGComponent*>(element->getObject())->update(dt);
    }
}

bool SGComponentContainer::isEmpty() const
{
    return m_components == nullptr || m_components->count() == 0;
}

}  // namespace sg
