/*
 * Keeps a group's property dictionary and object array, each held by one counted reference that
 * the constructor creates, the setters exchange and the destructor gives up.
 */
#include "tilemaps/SGTMXObjectGroup.h"

#include "base/SGArray.h"
#include "base/SGDictionary.h"

namespace sg {

SGTMXObjectGroup::SGTMXObjectGroup() : m_pProperties(new SGDictionary()), m_pObjects(new SGArray())
{
}

SGTMXObjectGroup::~SGTMXObjectGroup()
{
    if (m_pObjects != nullptr) {
        m_pObjects->release();
    }
    if (m_pProperties != nullptr) {
        m_pProperties->release();
    }
}

SGPoint SGTMXObjectGroup::getPositionOffset()
{
    return m_tPositionOffset;
}

void SGTMXObjectGroup::setPositionOffset(SGPoint offset)
{
    m_tPositionOffset = offset;
}

SGDictionary* SGTMXObjectGroup::getProperties()
{
    return m_pProperties;
}

void SGTMXObjectGroup::setProperties(SGDictionary* properties)
{
    // Retaining the new dictionary before releasing the old one keeps it alive when both are the
    // same object. Null is accepted and leaves the group without a dictionary.
    if (properties != nullptr) {
        properties->retain();
    }
    if (m_pProperties != nullptr) {
        m_pProperties->release();
    }
    m_pProperties = properties;
}

SGArray* SGTMXObjectGroup::getObjects()
{
    return m_pObjects;
}

void SGTMXObjectGroup::setObjects(SGArray* objects)
{
    // The same order matters here for an array passed back in.
    if (objects != nullptr) {
        objects->retain();
    }
    if (m_pObjects != nullptr) {
        m_pObjects->release();
    }
    m_pObjects = objects;
}

}  // namespace sg
