/*
 * Holds one numeric id, so it can stand in for a stored element during lookups.
 */
#include "extensions/SGSortedObject.h"

namespace sg::extension {

SGSortedObject::~SGSortedObject() = default;

void SGSortedObject::setObjectID(uint32_t objectID)
{
    m_uObjectID = objectID;
}

uint32_t SGSortedObject::getObjectID()
{
    return m_uObjectID;
}

}  // namespace sg::extension
