#include "base/SGSet.h"

#include "base/SGDataVisitor.h"

namespace sg {

SGSet::SGSet() = default;

SGSet::SGSet(const SGSet& other) : SGObject(other), m_set(other.m_set)
{
    for (SGObject* pObject : m_set) {
        if (pObject == nullptr) {
            break;
        }
        pObject->retain();
    }
}

SGSet::~SGSet()
{
    removeAllObjects();
}

SGSet* SGSet::mutableCopy() const
{
    return new SGSet(*this);
}

int SGSet::count() const
{
    return static_cast<int>(m_set.size());
}

void SGSet::addObject(SGObject* pObject)
{
    if (pObject == nullptr) {
        return;
    }
    // Only a new member takes a reference: adding a member again must not
    // leave an extra retain behind.
    if (m_set.insert(pObject).second) {
        pObject->retain();
    }
}

void SGSet::removeObject(SGObject* pObject)
{
    if (m_set.erase(pObject) > 0) {
        pObject->release();
    }
}

void SGSet::removeAllObjects()
{
    // Empty the set before releasing, so a member's destructor never sees a
    // set that still lists it.
    std::set<SGObject*> members;
    members.swap(m_set);
    for (SGObject* pObject : members) {
        if (pObject == nullptr) {
            break;
        }
        pObject->release();
    }
}

bool SGSet::containsObject(SGObject* pObject) const
{
    return m_set.find(pObject) != m_set.end();
}

SGObject* SGSet::anyObject() const
{
    return m_set.empty() ? nullptr : *m_set.begin();
}

SGSetIterator SGSet::begin() const
{
    return m_set.begin();
}

SGSetIterator SGSet::end() const
{
    return m_set.end();
}

void SGSet::acceptVisitor(SGDataVisitor& visitor)
{
    visitor.visit(this);
}

}  // namespace sg
